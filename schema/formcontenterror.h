#pragma once
// The exception of failed reads of form text files: view forms here, print templates in printing.
// One class for both, so that code seeing both kinds of form catches one type.

#include "platform/rtl/exception.h"

ZARN_DECLARE_EXCEPTION(EFormContent, Exception)
