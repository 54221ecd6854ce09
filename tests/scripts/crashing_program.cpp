// A program that crashes: under the Wine session it must end at once with a
// failing status, as a test that crashes must fail rather than hang.
#include <cstdio>

int main() {
    std::puts("reading through a null pointer");
    std::fflush(stdout);
    volatile int* nowhere = nullptr;
    return *nowhere;
}
