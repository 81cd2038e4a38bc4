#pragma once
// The correspondence command as windows reach it: a window's correspondence button hands the
// shell its sender and the window, and the shell addresses the correspondence window to the record
// in view. Empty until the shell sets it.
#include <functional>

class QObject;
class QWidget;

inline std::function<void(QObject* parSender, QWidget* parFinestra)>& OnOrdreCorrespondencia()
{
    static std::function<void(QObject*, QWidget*)> hook;
    return hook;
}
