#pragma once
// The floor plan's objects: zones, tables, ornaments, walls and floors, the plan held as zones of
// objects in map units, and the conversions between map units and the pixels of a map panel.
// Nothing here knows of windows; the map windows put each object on a sprite.
#include "VQ.Operacions.TPC_B.h"
#include "Z72.Util.System.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

enum tVQObligaTarifa { tVQOT_Cap, tVQOT_Tarifa1, tVQOT_Tarifa2, tVQOT_Tarifa3 };
enum tVQObligaSisFact { tVQOSF_Cap, tVQOSF_Factura, tVQOSF_Ticket };

// Colours the plan uses as defaults (blue in the third-lowest byte, red in the lowest).
inline constexpr TColor clVQBlanc = 0x00FFFFFF;
inline constexpr TColor clVQNegre = 0x00000000;
inline constexpr TColor clVQSkyBlue = 0x00F0CAA6;
inline constexpr TColor clVQGray = 0x00808080;
inline constexpr TColor clVQMoneyGreen = 0x00C0DCC0;

// A set of table states (the states of a table's open documents).
class tConjuntEstatsTaula {
public:
    tConjuntEstatsTaula() = default;
    tConjuntEstatsTaula(std::initializer_list<tEstatDocumentTPV> parEstats)
    {
        for (tEstatDocumentTPV e : parEstats)
            Afegeix(e);
    }
    void Afegeix(tEstatDocumentTPV e) { fBits |= quint8(1u << int(e)); }
    bool Conte(tEstatDocumentTPV e) const { return fBits & (1u << int(e)); }
    bool Buit() const { return fBits == 0; }
    int Count() const;
    // Exactly {etLliure}.
    bool EsLliure() const { return fBits == (1u << int(etLliure)); }
    // The states in their order (an empty set reads as {etLliure}).
    QList<tEstatDocumentTPV> Llista() const;
    bool operator==(const tConjuntEstatsTaula&) const = default;

private:
    quint8 fBits = 0;
};

// The pen and brush colours of each table state, as the live map's legend shows them.
QColor ColorLlapisEstat(tEstatDocumentTPV parEstat);
QColor ColorPinzellEstat(tEstatDocumentTPV parEstat);

// The colour as its stored text: 8 hexadecimal digits, zero-padded ("00FFFFFF" for white).
QString ColorAText(TColor parColor);
// The colour a stored text spells; parDefecte when it is empty or not a hexadecimal number.
TColor TextAColor(const QString& parText, TColor parDefecte);
QColor ColorQt(TColor parColor);
TColor ColorDeQt(const QColor& parColor);

int TarifaAEnter(tVQObligaTarifa parTarifa);
tVQObligaTarifa EnterATarifa(int parValor);
QString SisFactAText(tVQObligaSisFact parSisFact);
tVQObligaSisFact TextASisFact(const QString& parText);

// The common base of the plan's objects.
class tVQDadesObjecte : public QObject {
    Q_OBJECT
public:
    enum Tipus { Zona, Mesa, Ornamento, ParedSuelo };
    explicit tVQDadesObjecte(Tipus parTipus) : fTipus(parTipus) {}
    Tipus TipusObjecte() const { return fTipus; }
    // A copy of the same class with the same fields.
    virtual std::unique_ptr<tVQDadesObjecte> Copia() const = 0;
    // Copies the fields of an object of the same class; raises "Assign de clase incorrecta" otherwise.
    virtual void Assign(const tVQDadesObjecte& parOrigen) = 0;

protected:
    void ComprovaClasse(const tVQDadesObjecte& parOrigen) const;

private:
    Tipus fTipus;
};

class tVQDadesDibuixZona : public tVQDadesObjecte {
    Q_OBJECT
public:
    tVQDadesDibuixZona() : tVQDadesObjecte(Zona) {}
    std::unique_ptr<tVQDadesObjecte> Copia() const override;
    void Assign(const tVQDadesObjecte& parOrigen) override;

    QString Nom;
    int Dibujo = 200;
    TColor ColorFijo = clVQBlanc;
    tVQObligaTarifa ObligaTarifa = tVQOT_Cap;
    tVQObligaSisFact ObligaSisFact = tVQOSF_Cap;
    bool MostrarPlats = true;
    int EscalaCadiraiPlats = 3;
};

class tVQDadesDibuixMesa : public tVQDadesObjecte {
    Q_OBJECT
public:
    tVQDadesDibuixMesa() : tVQDadesObjecte(Mesa) {}
    std::unique_ptr<tVQDadesObjecte> Copia() const override;
    // Every field but the drawing cache, whose width goes to -1 (the next drawing rebuilds).
    void Assign(const tVQDadesObjecte& parOrigen) override;

    int NumTaula = 0;
    QString Info;
    bool EsRodona = false;
    int TotalCadires = 4;
    bool TQCadiresPosicionamentAutomatic = true;
    int TQCadiresBottom = -1;
    int TQCadiresLeft = -1;
    int TQCadiresRight = -1;
    int TRAnglePrimeraCadira = 0;
    tConjuntEstatsTaula EstatsTaula{etLliure};
    bool EstaDividida = false;
    tVQObligaTarifa ObligaTarifa = tVQOT_Cap;
    tVQObligaSisFact ObligaSisFact = tVQOSF_Cap;
    // What the last drawing was made of.
    int UltimWidth = -1;
    int UltimHeight = -1;
    tConjuntEstatsTaula UltimEstatsTaula;
    bool UltimEstaDividida = false;
    bool UltimMostrarPlats = false;
    int UltimEscalaTaulesiCadires = 0;
    QString UltimInfo;

    // Chairs on top: the total less the three other sides.
    int TQCadiresTop() const { return TotalCadires - TQCadiresBottom - TQCadiresLeft - TQCadiresRight; }
    bool CadiresSenseRepartir() const { return TQCadiresBottom == -1 && TQCadiresLeft == -1 && TQCadiresRight == -1; }
};

class tVQDadesDibuixParedSuelo : public tVQDadesObjecte {
    Q_OBJECT
public:
    tVQDadesDibuixParedSuelo() : tVQDadesObjecte(ParedSuelo) {}
    std::unique_ptr<tVQDadesObjecte> Copia() const override;
    void Assign(const tVQDadesObjecte& parOrigen) override;

    int Forma = 1;  // 1 horizontal, 2 vertical, 3 and 4 slanted walls, 5 floor
    int Dibujo = 201;
    TColor ColorFijo = clVQSkyBlue;
    TColor ColorMarco = clVQGray;
    int AnchoMarco9999 = 0;
    int AnchoParedInclinada9999 = 100;
};

class tVQDadesDibuixOrnamento : public tVQDadesObjecte {
    Q_OBJECT
public:
    tVQDadesDibuixOrnamento() : tVQDadesObjecte(Ornamento) {}
    std::unique_ptr<tVQDadesObjecte> Copia() const override;
    void Assign(const tVQDadesObjecte& parOrigen) override;

    int Dibujo = 101;
    TColor ColorFijo = clVQMoneyGreen;
};

// One object of a zone with its rectangle in map units (0 to 9999 on each axis).
struct tVQObjectePla {
    std::shared_ptr<tVQDadesObjecte> Dades;
    int X = 0, Y = 0, W = 0, H = 0;
};

// A zone of the plan: its data and its objects in drawing order.
struct tVQZonaPla {
    std::shared_ptr<tVQDadesDibuixZona> Zona = std::make_shared<tVQDadesDibuixZona>();
    QList<tVQObjectePla> Objectes;
};

// The whole plan, zones by index from 0.
using tVQPla = QList<tVQZonaPla>;

// A new zone as the map windows make it: "Principal", plain white, scale 3, plates shown.
tVQZonaPla ZonaPerDefecte();

// Pixel and map-unit conversions for a map panel of W x H pixels. Both directions use the same
// width and height, so a plan saved from any window size reloads in place in a window of that size.
class tVQEscalaPla {
public:
    tVQEscalaPla() = default;
    tVQEscalaPla(int parAmplada, int parAlcada) : W(qMax(2, parAmplada)), H(qMax(2, parAlcada)) {}
    int EscalaXa9999(int p) const { return divFloor(qint64(p) * 9999 + (W - 1) / 2, W - 1); }
    int EscalaYa9999(int p) const { return divFloor(qint64(p) * 9999 + (H - 1) / 2, H - 1); }
    int Escala9999aX(int u) const { return divFloor(qint64(u) * (W - 1) + 4999, 9999); }
    int Escala9999aY(int u) const { return divFloor(qint64(u) * (H - 1) + 4999, 9999); }
    int Escala9999aAncho(int u) const { return u == 0 ? 0 : qMax(1, int(qint64(u) * (W - 1) / 9999)); }
    int W = 982;
    int H = 533;

private:
    // Integer division rounding towards minus infinity, so negative positions convert alike.
    static int divFloor(qint64 a, qint64 b) { return int(a >= 0 ? a / b : -((-a + b - 1) / b)); }
};

// The next free table number for a new table: from the template's number, or the highest number of
// the zone drawn on plus 1 (at most 999); up past numbers in use anywhere; from 999 down when 1000
// is reached.
int SeguentNumTaulaLliure(int parNumPlantilla, const QList<int>& parNumerosZona, const QList<int>& parNumerosTots);

// The values of a chair list as the table dialog reads them ("2,1,1,2"): the leading integer of
// each part up to the next comma, negatives as 0, above 99 as 99.
QList<int> LlegeixLlistaCadires(const QString& parText);
// The total a chair list asks for (the single value or the sum of the values).
int TotalLlistaCadires(const QString& parText);
// Applies a chair list to a table as the table dialog accepts it: four values (top, left, right,
// bottom) place chairs per side on a square table, and sum up to automatic chairs on a round one;
// one value makes the chairs automatic, spread again when the total changed.
void AplicaLlistaCadires(tVQDadesDibuixMesa& parMesa, const QString& parText);
// The chair list the table dialog shows: the total, or "top,left,right,bottom".
QString TextLlistaCadires(const tVQDadesDibuixMesa& parMesa);
