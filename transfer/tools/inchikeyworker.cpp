// The worker process of the InChIKey pool: makes the structure keys of the molfiles it is sent.
#include "platform/rtl/programstrings.h"
#include "transfer/inchikeypool.h"

int main() {
  RegisterModuleStringTable(&ProgramStringTable());  // the element table is read from it
  return RunInChIKeyWorker(InChIKeyWorkerSocket);
}
