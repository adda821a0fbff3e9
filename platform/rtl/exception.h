#pragma once
// The exception base from which the program's own exception classes derive.

#include <exception>
#include <utility>

#include "platform/rtl/types.h"

class Exception : public std::exception, public TObject {
 public:
  explicit Exception(AnsiString message) : FMessage(std::move(message)) {}

  const AnsiString& Message() const noexcept { return FMessage; }
  void SetMessage(AnsiString message) { FMessage = std::move(message); }
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  AnsiString FMessage;
};

// Declares an exception class E<Name> deriving from Base with Base's constructor.
#define ZARN_DECLARE_EXCEPTION(Name, Base) \
  class Name : public Base {               \
   public:                                 \
    using Base::Base;                      \
  };

ZARN_DECLARE_EXCEPTION(EAbort, Exception)
ZARN_DECLARE_EXCEPTION(EConvertError, Exception)
ZARN_DECLARE_EXCEPTION(EListError, Exception)
ZARN_DECLARE_EXCEPTION(EStringListError, Exception)
ZARN_DECLARE_EXCEPTION(EStreamError, Exception)
ZARN_DECLARE_EXCEPTION(EReadError, EStreamError)
ZARN_DECLARE_EXCEPTION(EWriteError, EStreamError)
ZARN_DECLARE_EXCEPTION(EFCreateError, EStreamError)
ZARN_DECLARE_EXCEPTION(EFOpenError, EStreamError)
ZARN_DECLARE_EXCEPTION(EInOutError, Exception)
ZARN_DECLARE_EXCEPTION(EOSError, Exception)
ZARN_DECLARE_EXCEPTION(EThread, Exception)
ZARN_DECLARE_EXCEPTION(EVariantError, Exception)
// An automation object that cannot be made ("Class not registered").
ZARN_DECLARE_EXCEPTION(EOleSysError, Exception)
ZARN_DECLARE_EXCEPTION(EOutOfResources, Exception)
ZARN_DECLARE_EXCEPTION(ERegistryException, Exception)
