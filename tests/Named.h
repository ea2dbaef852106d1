#pragma once
// A window's control found by its object name, as a user's tools would find it.
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

namespace quorin::test {

template <class T>
T* Named(const QObject& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no control " << name;
    return found;
}

}  // namespace quorin::test
