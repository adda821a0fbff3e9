#pragma once
// The window of a long sort, declared here so that the sort engine stays free of widgets; the
// record set windows fill the hooks at start-up. Without them a sort shows nothing and cannot be
// cancelled.

#include <functional>
#include <memory>

#include "platform/rtl/types.h"

class TSortProgress {
 public:
  virtual ~TSortProgress() = default;
  // The user pressed Cancel.
  virtual bool IsCancelled() const = 0;
};

struct TSortProgressHooks {
  // Shows the progress window with its caption; freeing the object releases it.
  std::function<std::unique_ptr<TSortProgress>(const AnsiString& Caption)> ShowProgress;
  std::function<void(bool Enabled)> EnableMainWindow;
  std::function<void()> ProcessMessages;
};

TSortProgressHooks& SortProgressHooks();
