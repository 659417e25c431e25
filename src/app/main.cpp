// quillvane: the desktop program.

#include "app/KestroApp.h"

int main(int argc, char** argv)
{
    return CKestroApp::Run(argc, argv);
}
