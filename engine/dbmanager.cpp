#include "engine/dbmanager.h"

TDBManager::~TDBManager() = default;
