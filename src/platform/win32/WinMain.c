/* The entry point Windows calls in a GUI program built with -municode. The program's own entry
   point is main(), as on every other system: C, unlike C++, may call it. */
int main(void);

int __stdcall wWinMain(void* Instance, void* Previous, unsigned short* CommandLine, int Show)
{
    (void)Instance;
    (void)Previous;
    (void)CommandLine;
    (void)Show;
    return main();
}
