/*
 * Converts between zero-based vectors and the one-based arrays the tests here work with: vector
 * element i is array index i + 1, and neither loop runs for empty input.
 */
#pragma once
// Single-precision arrays built from and read into vectors.

#include <memory>
#include <vector>

#include "core/virtarray.h"

using Floats = std::vector<float>;

inline std::unique_ptr<TFloatListar> Listar(const Floats& values) {
  auto a = std::make_unique<TFloatListar>(static_cast<uint32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) a->PutData(static_cast<uint32_t>(i + 1), values[i]);
  return a;
}

template <class T>
std::vector<T> Values(const TPlainListar<T>& a) {
  std::vector<T> v;
  for (uint32_t i = 1; i <= a.MaxIndex(); ++i) v.push_back(a.GetData(i));
  return v;
}
