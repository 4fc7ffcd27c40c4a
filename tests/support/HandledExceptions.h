#pragma once
// What the application does with an exception that escapes a handler, for
// the object's lifetime: by default dropped, as the console does.

#include "Forms.h"

#include <exception>
#include <functional>
#include <utility>

class THandledExceptions {
public:
    using THandler = std::function<void(TObject *, const std::exception &)>;
    explicit THandledExceptions(THandler Handler = [](TObject *, const std::exception &) {})
    {
        Application->OnException = std::move(Handler);
    }
    ~THandledExceptions() { Application->OnException = nullptr; }
    THandledExceptions(const THandledExceptions &) = delete;
    THandledExceptions &operator=(const THandledExceptions &) = delete;
};
