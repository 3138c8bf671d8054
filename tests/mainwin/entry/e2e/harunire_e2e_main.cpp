// Harunire exactly as the program starts it, with the hooks the end-to-end test
// of the input method drives it through.
#include "mainwin/formjushoroku.h"
#include "mainwin/harunireprogram.h"
#include "testhooks.h"

int main(int argc, char **argv)
{
    return mainwin::runHarunire(argc, argv, [](mainwin::TFormJushoroku &window) { installTestHooks(&window); });
}
