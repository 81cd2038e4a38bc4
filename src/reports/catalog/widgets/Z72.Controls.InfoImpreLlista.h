#pragma once
// The print-info box as the report dialog asks for it, and the installation of the report lists' windows.
#include "Z72.Controls.InfoImpre.h"
#include "Z72.LlistesDef.Destins.h"

class tZ72InfoImpreDialeg : public tZ72InfoImpre, public tZ72InfoImpreLlista {
    Q_OBJECT
public:
    explicit tZ72InfoImpreDialeg(QWidget* parent = nullptr) : tZ72InfoImpre(parent) {}
    tZ72Printer* Impressora() override { return &tZ72InfoImpre::Impressora(); }
    void ActivaSegonsPropietats2Usuari() override { tZ72InfoImpre::ActivaSegonsPropietats2Usuari(); }
    void ActivaSegonsPropietats3Usuari() override { tZ72InfoImpre::ActivaSegonsPropietats3Usuari(); }
    void DialegConfigImpressora() override { tZ72InfoImpre::DialegConfigImpressora(); }
};

// Registers the user-programmed lists' definition class and gives the report dialog its print-info box.
// Called once at program start.
void InstallaLlistesProgramables();
