#include "window/application.h"
#include "window/form1.h"
#include "window/standard_input.h"

int main(int argc, char* argv[])
{
    ReserveStandardInput();
    TApplication application(argc, argv);
    TForm1* Form1 = nullptr;
    application.CreateForm(Form1);
    return application.Run();
}
