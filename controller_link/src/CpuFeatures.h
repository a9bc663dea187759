// What the processor offers beyond what the build assumes: code that uses
// newer instructions takes them only where the processor says it has them
// (asked once). Both builds assume SSE2.
#pragma once

bool CpuHasSse2();
bool CpuHasSsse3();
