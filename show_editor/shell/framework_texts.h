// Where the show editor's language files keep the framework's own texts (data
// exchange refusals, a project that cannot be opened or saved): the [HINT]
// keys from this one on, in the order of fw_prompttext.h. The movie maker
// library reads the same keys of the same files.
#pragma once

constexpr int kFrameworkTextsFirstKey = 224;
