#pragma once
#include <string>
#include <string_view>

// The ICU the embedded Firebird engine may load: the one the program already runs on.
//
// The engine finds the ICU it converts characters with by trying library names one version at a
// time ("libicuuc.so.4" ... up to the installed one, several hundred names), and on this platform
// every name the dynamic loader does not find costs a millisecond (the loader maps and unmaps its
// cache for each). The executable answers the engine's tries at other ICU names "not there" at once;
// the installed name, and every other library, load as before.

// The version part of the ICU common library loaded in this process ("72" for "libicuuc.so.72");
// empty when none is loaded.
std::string VersioIcuDelProces();

// True when parNom is the bare name of an ICU library ("libicuuc.so.N", "libicui18n.so.N",
// "libicudata.so.N", no folder) of a version other than parVersio. An empty parVersio (no ICU known)
// refuses nothing; names with a folder and unversioned names are never refused.
bool EsAltraVersioIcu(std::string_view parNom, std::string_view parVersio);
