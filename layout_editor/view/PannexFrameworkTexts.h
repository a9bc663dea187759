// Where the layout editor's language files keep the framework's own texts
// (the number checks of its dialogs, the empty recent-file list): the
// [LAYOUT] keys from this one on, in the order of fw_prompttext.h.
#pragma once

constexpr int kFrameworkTextsFirstKey = 1074;
