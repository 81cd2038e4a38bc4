#pragma once
#include <QString>
#include <stdexcept>

// Base of the program's exceptions: a failure carrying a message text for the user.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message)
        : std::runtime_error(message.toStdString()), fMessage(message) {}
    const QString& message() const { return fMessage; }

private:
    QString fMessage;
};

// A text that cannot be read as the date, time or number asked for.
class ConversionError : public Exception {
public:
    using Exception::Exception;
};
