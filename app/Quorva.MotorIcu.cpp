#include "Quorva.MotorIcu.h"

#include <link.h>

namespace {

constexpr std::string_view kPrefixos[] = {"libicuuc.so.", "libicui18n.so.", "libicudata.so."};

int BuscaIcu(dl_phdr_info* parInfo, size_t, void* parDades)
{
    const std::string_view cami = parInfo->dlpi_name ? parInfo->dlpi_name : "";
    const std::string_view nom = cami.substr(cami.find_last_of('/') + 1);  // npos + 1 == 0
    constexpr std::string_view prefix = kPrefixos[0];
    if (nom.size() <= prefix.size() || nom.substr(0, prefix.size()) != prefix)
        return 0;
    *static_cast<std::string*>(parDades) = std::string(nom.substr(prefix.size()));
    return 1;
}

}  // namespace

std::string VersioIcuDelProces()
{
    std::string versio;
    dl_iterate_phdr(&BuscaIcu, &versio);
    return versio;
}

bool EsAltraVersioIcu(std::string_view parNom, std::string_view parVersio)
{
    if (parVersio.empty() || parNom.find('/') != std::string_view::npos)
        return false;
    for (const std::string_view prefix : kPrefixos)
        if (parNom.size() > prefix.size() && parNom.substr(0, prefix.size()) == prefix)
            return parNom.substr(prefix.size()) != parVersio;
    return false;
}
