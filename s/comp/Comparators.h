/*
 * Orders values reached through untyped pointers. compareValues reads one E through each pointer,
 * and ValueComparator wraps it as an IComparator whose class tag is a template argument.
 */
#pragma once

#include <cstdint>

#include "s/base/IComparator.h"
#include "s/base/IObject.h"

namespace s::comp {

// Reads one element of type E through each pointer: -1, 0 or +1.
template <class E>
std::int32_t compareValues(const void* a, const void* b) {
  const E x = *static_cast<const E*>(a);
  const E y = *static_cast<const E*>(b);
  // Only < and == are used; for example, int8 values -3 and 5 give -1.
  return x < y ? -1 : (x == y ? 0 : 1);
}

template <class E, const char16_t* Tag>
class ValueComparator final : public base::IObject, public base::IComparator {
 public:
  base::ClassTag getClassTag() const override { return Tag; }
  // Each call allocates a new comparator with new.
  base::IObject* newInstance() const override { return new ValueComparator(); }
  std::int32_t compare(const void* a, const void* b) const override {
    return compareValues<E>(a, b);
  }
};

// Being inline constexpr arrays, each tag has a single address in every translation unit, which
// its use as a pointer template argument relies on.
inline constexpr char16_t COMP_S32_TAG[] = u"s_comp_CompS32";
inline constexpr char16_t COMP_U32_TAG[] = u"s_comp_CompU32";
inline constexpr char16_t COMP_P_TAG[] = u"s_comp_CompP";
inline constexpr char16_t COMP_S08_TAG[] = u"s_comp_CompS08";
inline constexpr char16_t COMP_U08_TAG[] = u"s_comp_CompU08";

using CompS32 = ValueComparator<std::int32_t, COMP_S32_TAG>;
using CompU32 = ValueComparator<std::uint32_t, COMP_U32_TAG>;
// Pointers ordered as unsigned addresses.
using CompP = ValueComparator<std::uintptr_t, COMP_P_TAG>;
using CompS08 = ValueComparator<std::int8_t, COMP_S08_TAG>;
using CompU08 = ValueComparator<std::uint8_t, COMP_U08_TAG>;

}  // namespace s::comp
