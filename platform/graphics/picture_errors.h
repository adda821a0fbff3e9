/*
 * Separates picture data or file types that cannot be read from operations that cannot be carried
 * out.
 */
#pragma once
// Errors of pictures.

#include "platform/rtl/exception.h"

ZARN_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
ZARN_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception)
