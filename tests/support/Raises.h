#pragma once
// Checks of what an action raises.
//
// Raises: an exception of type E (or one derived from it) with exactly the message given:
//   EXPECT_TRUE(Raises<EConvertError>([&] { StrToInt("x"); }, "'x' is not a valid integer value"));
//
// Caught: an exception of type E, given back for the checks a message alone does not cover (an
// error code, a source, a help topic). A failure is reported at the caller's line and the result
// is then empty:
//   if (const auto e = Caught<EOleSysError>([&] { OleCheck(DISP_E_TYPEMISMATCH); })) {
//     EXPECT_EQ(e->ErrorCode(), DISP_E_TYPEMISMATCH);
//   }
// CaughtExactly takes only E itself, not a type derived from it.
//
// A failure says what happened instead: nothing raised, another exception, another message.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <typeinfo>

namespace raises_detail {

// The type's name as written in the source, not as the linker spells it.
inline std::string Named(const std::type_info &type) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? name.get() : type.name();
}

// Runs action; take(error) sees the E it raises, inside the handler, before the result says so. The
// result says what went wrong otherwise.
template <typename E, typename F, typename T> testing::AssertionResult Run(F &action, bool exactly, T take) {
  try {
    action();
  } catch (const E &error) {
    if (exactly && typeid(error) != typeid(E))
      return ::testing::AssertionFailure() << "raised " << Named(typeid(error)) << " \"" << error.what()
                                           << "\" instead of exactly " << Named(typeid(E));
    return take(error);
  } catch (const std::exception &error) {
    return ::testing::AssertionFailure() << "raised " << Named(typeid(error)) << " \"" << error.what()
                                         << "\" instead of " << Named(typeid(E));
  }
  return ::testing::AssertionFailure() << "raised nothing, expected " << Named(typeid(E));
}

template <typename E, typename F>
std::optional<E> Catch(F &action, bool exactly, const std::source_location &where) {
  std::optional<E> caught;
  const ::testing::AssertionResult result = Run<E>(action, exactly, [&](const E &error) {
    caught.emplace(error);
    return ::testing::AssertionSuccess();
  });
  if (!result)
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << result.message();
  return caught;
}

} // namespace raises_detail

template <typename E, typename F> testing::AssertionResult Raises(F action, const std::string &message) {
  return raises_detail::Run<E>(action, false, [&](const E &error) {
    const std::string what = error.what();
    if (what == message)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "raised \"" << what << "\"\n   expected \"" << message << "\"";
  });
}

template <typename E, typename F>
std::optional<E> Caught(F action, const std::source_location &where = std::source_location::current()) {
  return raises_detail::Catch<E>(action, false, where);
}

template <typename E, typename F>
std::optional<E> CaughtExactly(F action,
                               const std::source_location &where = std::source_location::current()) {
  return raises_detail::Catch<E>(action, true, where);
}
