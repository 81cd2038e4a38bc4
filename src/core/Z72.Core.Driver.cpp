#include "Z72.Core.Driver.h"

#include "Z72.Core.DriverFirebird.h"

std::unique_ptr<tZ72BD_Driver> CreaDriverBD(tZ72Engine engine)
{
    switch (engine) {
    case te_FireBird:
        return std::make_unique<tZ72BD_DriverFireBird>();
    case te_MySql:
        break;
    }
    return nullptr;
}
