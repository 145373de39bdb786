// Linked first into the Asyncify probe only (Backend.cmake): 16,384 functions whose addresses fill
// the start of the probe's function table, so that the program's own functions have indices above
// every size, offset, character and data address in its code. An integer in the code or the data
// that equals a function's index is then that function's address, and not a number that happens to
// share it (scripts/asyncifylist.py takes every such integer for a taken address).

// clang-format reformats these macros differently on each run.
// clang-format off
#define PAD16(P) PAD(P##0) PAD(P##1) PAD(P##2) PAD(P##3) PAD(P##4) PAD(P##5) PAD(P##6) PAD(P##7) \
    PAD(P##8) PAD(P##9) PAD(P##a) PAD(P##b) PAD(P##c) PAD(P##d) PAD(P##e) PAD(P##f)
#define PAD256(P) PAD16(P##0) PAD16(P##1) PAD16(P##2) PAD16(P##3) PAD16(P##4) PAD16(P##5) \
    PAD16(P##6) PAD16(P##7) PAD16(P##8) PAD16(P##9) PAD16(P##a) PAD16(P##b) PAD16(P##c) \
    PAD16(P##d) PAD16(P##e) PAD16(P##f)
#define PAD4096(P) PAD256(P##0) PAD256(P##1) PAD256(P##2) PAD256(P##3) PAD256(P##4) PAD256(P##5) \
    PAD256(P##6) PAD256(P##7) PAD256(P##8) PAD256(P##9) PAD256(P##a) PAD256(P##b) PAD256(P##c) \
    PAD256(P##d) PAD256(P##e) PAD256(P##f)
#define PADDING PAD4096(1) PAD4096(2) PAD4096(3) PAD4096(4)

namespace {

#define PAD(N) void Pad##N() {}
PADDING
#undef PAD

} // namespace

// Of external linkage and used, so that the linker keeps it although nothing refers to it.
extern void (*const TablePadding[])();
#define PAD(N) Pad##N,
[[gnu::used]] void (*const TablePadding[])() = {PADDING};
#undef PAD
// clang-format on
