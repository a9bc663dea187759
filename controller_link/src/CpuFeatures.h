// What the processor offers beyond what the build assumes. The 32-bit build
// runs on any x86 processor: code that uses newer instructions takes them
// only where the processor says it has them (asked once). The 64-bit build
// always has SSE2.
#pragma once

bool CpuHasSse2();
bool CpuHasSsse3();
