#include "application.h"
#include "form1.h"
#include "standard_input.h"

int main(int argc, char* argv[])
{
    ReserveStandardInput();
    TApplication application(argc, argv);
    TForm1* Form1 = nullptr;
    application.CreateForm(Form1);
    return application.Run();
}
