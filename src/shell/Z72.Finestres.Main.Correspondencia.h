#pragma once
// The window that Accesorios > "Correspondencia" opens, set by the program when it starts.
#include <functional>

inline std::function<void()>& OnMostraCorrespondencia()
{
    static std::function<void()> hook;
    return hook;
}
