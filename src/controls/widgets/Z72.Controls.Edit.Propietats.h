#pragma once
// Dynamic properties a typed edit keeps about its last check, read by the windows around it.

// Bool: the last check of the edit's value refused it (a record window checks such a field
// again before it saves).
inline constexpr char PropietatValorRefusat[] = "ValorRefusat";
// QString: what the edit said last when it refused a typed or pasted character.
inline constexpr char PropietatDarrerAvisCaracter[] = "DarrerAvisCaracter";
