#pragma once
#include "VQ.Operacions.TPC.h"

#include <QFont>
#include <QString>
#include <array>

class tZ72DadesDeThread;

// One panel of a touch layout: where it stands, how its buttons are arranged, what it shows.
struct tTPTDatosPanel {
    int nFrontBack = 0;
    int Left = 0, Top = 0, Height = 0, Width = 0;
    int Filas = 0, Columnas = 0;
    int Filas2 = 0, Columnas2 = 0;
    bool fUsarConfig2FilasColumnas = false;  // run-time only, never stored
    bool Visible = true;
    bool DescripcionVisible = true;
    bool ImagenVisible = true;
    bool VenedorPreassignat = true;
    bool MostarDescompte = false;
    QString OrdenPresentacion;
    QString FontName = QStringLiteral("Tahoma");
    int FontSize = 8;
    int FontStyles = 0;  // tTPTEstilFont bits
    QString FontNameG = QStringLiteral("Tahoma");
    int FontSizeG = 11;
    int FontStylesG = 0;
    QString BotonesExtra;
    bool operator==(const tTPTDatosPanel&) const = default;
};
using tTPTPtrDatosPanel = tTPTDatosPanel*;

enum tTPTEstilFont { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// The eight panels in their fixed order (record order, XML order, stacking tie-break).
enum tTPTPanell { tpNumeros, tpBotones, tpProcesos, tpVendedores, tpArticulos, tpSecciones, tpDetalle, tpDisplay };
inline constexpr int kTPTNumPanells = 8;
// The XML element of a panel ("panelnumeros" ...).
QString NomElementPanellTPT(int parPanell);

enum ttptTipoPropiedad {
    ttpLeft, ttpTop, ttpWidth, ttpHeight, ttpVisible, ttpDescripcionVisible, tppDescripcionFont, ttpImagenVisible,
    ttpVenedorPreassignat, ttpOrdenPresentacion, ttpFilas, ttpColumnas, ttpFilas2, ttpColumnas2, ttpBotonesFont,
    ttpBotonesExtra, ttpMostrarDescompte,
};

// A stored touch layout: the screen it refers to and one record per panel. Read from and written
// to the user's row of USUARIOS as a <TPT> document (one column per family of run modes).
struct tTPTDatosConfiguracion {
    int ResolucionH = 1024;
    int ResolucionV = 768;
    std::array<tTPTDatosPanel, kTPTNumPanells> Panells{};

    tTPTDatosPanel& DatosPanelNumeros() { return Panells[tpNumeros]; }
    tTPTDatosPanel& DatosPanelBotones() { return Panells[tpBotones]; }
    tTPTDatosPanel& DatosPanelProcesos() { return Panells[tpProcesos]; }
    tTPTDatosPanel& DatosPanelVendedores() { return Panells[tpVendedores]; }
    tTPTDatosPanel& DatosPanelArticulos() { return Panells[tpArticulos]; }
    tTPTDatosPanel& DatosPanelSecciones() { return Panells[tpSecciones]; }
    tTPTDatosPanel& DatosPanelDetalle() { return Panells[tpDetalle]; }
    tTPTDatosPanel& DatosPanelDisplay() { return Panells[tpDisplay]; }

    // The user's layout for the mode (defaults when nothing usable is stored), rescaled to a
    // screen of parAmplada x parAlcada (the monitor of the main window).
    void LlegeixConfiguracio(const QString& parUsuari, tModus parModus, int parAmplada, int parAlcada);
    // Stores the record as the user's layout for the mode; false (and the stored layout left as
    // it was) when the write fails.
    bool GuardaConfiguracio(const QString& parUsuari, tModus parModus, int parAmplada, int parAlcada) const;
    // The <TPT> document the record is stored as (ISO-8859-1, CR LF line ends).
    QString TextXML(tModus parModus, int parAmplada, int parAlcada) const;

    bool operator==(const tTPTDatosConfiguracion&) const = default;
};

// The USUARIOS column holding the layouts of a mode.
QString ColumnaConfiguracioTPT(tModus parModus);
// The family's defaults (layout on 1024 x 768).
void OmpleConfiguracioPerDefecte(tModus parModus, tTPTDatosConfiguracion& parDades);
// Rescales the panels from the record's resolution to a parAmplada x parAlcada screen.
void EscalaConfiguracioAPantalla(tModus parModus, tTPTDatosConfiguracion& parDades, int parAmplada, int parAlcada);
// Parses a <TPT> document into the record; false (record untouched beyond what was read) when
// the document is not usable.
bool LlegeixConfiguracioTPT(const QString& parXML, tTPTDatosConfiguracion& parDades);
// The text of an element in ISO-8859-1 XML: markup characters escaped, characters outside
// Latin-1 as character references.
QString EscapaTextXMLLatin1(const QString& parText);
// The integer at the start of a text: blanks, optional sign, digits; 0 when none.
int EnterInicialTPT(const QString& parText);
// A font from a panel's font fields (name, size, styles).
QFont FontTPT(const QString& parNom, int parMida, int parEstils);
