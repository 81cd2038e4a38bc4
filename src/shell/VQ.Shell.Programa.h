#pragma once
#include <QString>

class tZ72GLOB;

// The product's identity on the global state: module "KD", product "VQ", name "QUORVA", the
// installer's file name. Called once, before any database is opened.
void VQInicialitzaGlobalsPrograma(tZ72GLOB& glob);
// The build stamps of this version: compilation date, revision year and data version.
void VQEstampaVersio(tZ72GLOB& glob);

// Loads the language catalogues of a product code from a folder: the interface language
// idioma as language source 0, report languages 1 to 3 as sources 1 to 3. False when the
// interface catalogue cannot be read (texts then show as their ids).
bool CarregaCatalegsIdioma(const QString& dirLang, const QString& programa2B, int idioma);
