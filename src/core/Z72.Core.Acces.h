#pragma once

// The user's access level for an operation, from none to supervisor only.
enum tZ72Acces { AcNingun, AcLectura, AcNomesAlta, AcTotal, AcNomesSupervisor };
