// Freed memory filled, for the tests of what a window, document or editor
// leaves behind when a command frees it while code on the stack still reads
// it. The debug build's heap (Wine's, through msvcrt) leaves a freed block
// as it was, so a read of a freed object finds its old values and goes on as
// if nothing had happened. While a CFillFreedMemory lives, every block that
// operator delete frees is first filled with kFreedByte: a freed pointer
// then points into the kernel's half of the address space (an access
// violation), and a freed count or size reads as a huge or negative one.
//
// Linking this library replaces the program's global operator delete (the
// forms that operator new's malloc blocks come back through); nothing is
// filled until a CFillFreedMemory is made. Blocks of malloc and free (the
// framework's strings and collections) are not filled.
#pragma once

namespace lstest {

inline constexpr unsigned char kFreedByte = 0xFE;

class CFillFreedMemory {
public:
    CFillFreedMemory();
    ~CFillFreedMemory();
    CFillFreedMemory(const CFillFreedMemory&) = delete;
    CFillFreedMemory& operator=(const CFillFreedMemory&) = delete;

private:
    bool m_wasOn;
};

} // namespace lstest
