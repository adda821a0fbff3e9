// Two threads add to one counter without a lock. scripts/tsan.sh fails unless ThreadSanitizer
// reports this race under the suppressions of cmake/tsan.supp, so they can never hide our own.
#include <thread>

int counter = 0;

int main() {
  auto add = [] {
    for (int i = 0; i < 100000; ++i) ++counter;
  };
  std::thread first(add), second(add);
  first.join();
  second.join();
  return counter > 0 ? 0 : 1;
}
