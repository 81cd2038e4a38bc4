#pragma once
// The devices the touch window's extra buttons reach: the cash drawer, the cash machine's own
// processes and the scale's tare.
namespace tpt {

// A cash machine is installed for this workstation and has a back office (its change processes
// go with it). Only the settings are read: the machine starts when it is first used.
bool CaixoAmbBackOffice();
// The scale takes tare commands.
bool BasculaAmbTara();
// Runs the device action of an extra button: 55406 opens the drawer; 55412 the cash machine's
// back office, 55434 it gives change, 55435 it takes change; 55438 tares the scale, 55439
// untares it. False for any other tag, or when the cash machine is not there.
bool AccioDispositiu(int parTag);

}  // namespace tpt
