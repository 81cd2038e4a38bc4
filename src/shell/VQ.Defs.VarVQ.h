#pragma once

// How a sale window runs: the keyboard window, the touch window on a full screen or on a
// handheld (landscape or portrait), each in use or being designed.
enum tModus {
    moNormalExecucio,
    moTactilExecucio,
    moTactilDisseny,
    moDispositiuMobilHoritzontalExecucio,
    moDispositiuMobilHoritzontalDisseny,
    moDispositiuMobilVerticalExecucio,
    moDispositiuMobilVerticalDisseny,
};
