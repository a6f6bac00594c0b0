// The baseline of the tool's start: a plain C++ program that prints one line
// through the same standard library and exits.

#include <iostream>

int main()
{
    std::cout << "quenbar-tool " << QUENBAR_VERSION << '\n';
    return 0;
}
