#pragma once
// Checks that an action raises an exception of type E (or one derived from it) with exactly the
// message given:
//   EXPECT_TRUE(Raises<EConvertError>([&] { StrToInt("x"); }, "'x' is not a valid integer value"));
// A failure says what happened instead: nothing raised, another exception, another message.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <typeinfo>

template <typename E, typename F> ::testing::AssertionResult Raises(F action, const std::string &message) {
  try {
    action();
  } catch (const E &error) {
    const std::string what = error.what();
    if (what == message)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "raised \"" << what << "\"\n   expected \"" << message << "\"";
  } catch (const std::exception &error) {
    return ::testing::AssertionFailure() << "raised " << typeid(error).name() << " \"" << error.what()
                                         << "\" instead of " << typeid(E).name();
  }
  return ::testing::AssertionFailure() << "raised nothing";
}
