/*
 * Gives the plan's data objects their copying and converts their fields to and from stored or
 * typed text. Copia creates an object of its own class and lets Assign fill it, and Assign checks
 * the class before it casts. The rest are free functions without shared state: colour, tariff and
 * invoicing conversions that fall back to a default on unknown input, the choice of a table
 * number, and the chair list, which is parsed into a table's side counts and written back from
 * them.
 */
#include "VQ.Taules.Tipus.h"

#include "Z72.Util.Exception.h"

#include <QColor>

int tConjuntEstatsTaula::Count() const
{
    int n = 0;
    // Walks the values from etLliure to etCobrat; a state numbered outside them would be neither
    // counted here nor listed by Llista.
    for (int i = etLliure; i <= etCobrat; ++i)
        n += Conte(tEstatDocumentTPV(i)) ? 1 : 0;
    return n;
}

QList<tEstatDocumentTPV> tConjuntEstatsTaula::Llista() const
{
    QList<tEstatDocumentTPV> r;
    for (int i = etLliure; i <= etCobrat; ++i)
        if (Conte(tEstatDocumentTPV(i)))
            r << tEstatDocumentTPV(i);
    // Count gives 0 for an empty set while this list has one entry, so the two differ in that
    // case.
    if (r.isEmpty())
        r << etLliure;
    return r;
}

QColor ColorLlapisEstat(tEstatDocumentTPV parEstat)
{
    switch (parEstat) {
    case etReserva:
        return QColor(0, 117, 234);
    case etOcupat:
        return QColor(128, 0, 128);
    case etFacturat:
        return QColor(234, 0, 0);
    case etCobrat:
        return QColor(128, 64, 0);
    // Takes etLliure and any value without a case of its own.
    default:
        return QColor(5, 122, 5);
    }
}

QColor ColorPinzellEstat(tEstatDocumentTPV parEstat)
{
    switch (parEstat) {
    case etReserva:
        return QColor(213, 235, 255);
    case etOcupat:
        return QColor(255, 223, 255);
    case etFacturat:
        return QColor(255, 213, 213);
    case etCobrat:
        return QColor(255, 228, 202);
    default:
        return QColor(213, 255, 213);
    }
}

QString ColorAText(TColor parColor)
{
    return QStringLiteral("%1").arg(quint32(parColor), 8, 16, QLatin1Char('0')).toUpper();
}

TColor TextAColor(const QString& parText, TColor parDefecte)
{
    const QString t = parText.trimmed();
    if (t.isEmpty())
        return parDefecte;
    bool ok = false;
    // The whole text must be hexadecimal and fit in 32 bits; otherwise ok is false and the default
    // is returned.
    const quint32 v = t.toUInt(&ok, 16);
    return ok ? TColor(v) : parDefecte;
}

QColor ColorQt(TColor parColor)
{
    // Red sits in the lowest byte: 0x00F0CAA6 gives red 166, green 202 and blue 240. The top byte
    // is ignored.
    return QColor(int(parColor & 0xFF), int((parColor >> 8) & 0xFF), int((parColor >> 16) & 0xFF));
}

TColor ColorDeQt(const QColor& parColor)
{
    return TColor(parColor.red()) | (TColor(parColor.green()) << 8) | (TColor(parColor.blue()) << 16);
}

int TarifaAEnter(tVQObligaTarifa parTarifa)
{
    return int(parTarifa);
}

tVQObligaTarifa EnterATarifa(int parValor)
{
    // The cast relies on the three tariffs having the enum values 1 to 3; 0, 4 or a negative
    // number reads as no tariff.
    return parValor >= 1 && parValor <= 3 ? tVQObligaTarifa(parValor) : tVQOT_Cap;
}

QString SisFactAText(tVQObligaSisFact parSisFact)
{
    return parSisFact == tVQOSF_Factura ? QStringLiteral("F") : parSisFact == tVQOSF_Ticket ? QStringLiteral("T") : QString();
}

tVQObligaSisFact TextASisFact(const QString& parText)
{
    const QString t = parText.trimmed();
    // Upper case only: "f" reads as tVQOSF_Cap, as does an empty text.
    return t == u"F" ? tVQOSF_Factura : t == u"T" ? tVQOSF_Ticket : tVQOSF_Cap;
}

// Compares the type tag set at construction. Every Assign calls this before its static_cast, which
// would otherwise read the fields of a wrong class.
void tVQDadesObjecte::ComprovaClasse(const tVQDadesObjecte& parOrigen) const
{
    if (parOrigen.TipusObjecte() != TipusObjecte())
        throw Exception(QStringLiteral("Assign de clase incorrecta"));
}

std::unique_ptr<tVQDadesObjecte> tVQDadesDibuixZona::Copia() const
{
    // A QObject cannot be copy-constructed, so a fresh object is filled through Assign. A field
    // added to one of these classes must therefore be added to its Assign, or copies silently keep
    // the default.
    auto c = std::make_unique<tVQDadesDibuixZona>();
    c->Assign(*this);
    return c;
}

void tVQDadesDibuixZona::Assign(const tVQDadesObjecte& parOrigen)
{
    ComprovaClasse(parOrigen);
    const auto& o = static_cast<const tVQDadesDibuixZona&>(parOrigen);
    Nom = o.Nom;
    Dibujo = o.Dibujo;
    ColorFijo = o.ColorFijo;
    ObligaTarifa = o.ObligaTarifa;
    ObligaSisFact = o.ObligaSisFact;
    MostrarPlats = o.MostrarPlats;
    EscalaCadiraiPlats = o.EscalaCadiraiPlats;
}

std::unique_ptr<tVQDadesObjecte> tVQDadesDibuixMesa::Copia() const
{
    auto c = std::make_unique<tVQDadesDibuixMesa>();
    c->Assign(*this);
    return c;
}

void tVQDadesDibuixMesa::Assign(const tVQDadesObjecte& parOrigen)
{
    ComprovaClasse(parOrigen);
    const auto& o = static_cast<const tVQDadesDibuixMesa&>(parOrigen);
    NumTaula = o.NumTaula;
    Info = o.Info;
    EsRodona = o.EsRodona;
    TotalCadires = o.TotalCadires;
    TQCadiresPosicionamentAutomatic = o.TQCadiresPosicionamentAutomatic;
    TQCadiresBottom = o.TQCadiresBottom;
    TQCadiresLeft = o.TQCadiresLeft;
    TQCadiresRight = o.TQCadiresRight;
    TRAnglePrimeraCadira = o.TRAnglePrimeraCadira;
    // The live state is copied along with the design, so a copied table starts with the states,
    // text and division of its source.
    EstatsTaula = o.EstatsTaula;
    EstaDividida = o.EstaDividida;
    ObligaTarifa = o.ObligaTarifa;
    ObligaSisFact = o.ObligaSisFact;
    UltimWidth = -1;
}

std::unique_ptr<tVQDadesObjecte> tVQDadesDibuixParedSuelo::Copia() const
{
    auto c = std::make_unique<tVQDadesDibuixParedSuelo>();
    c->Assign(*this);
    return c;
}

void tVQDadesDibuixParedSuelo::Assign(const tVQDadesObjecte& parOrigen)
{
    ComprovaClasse(parOrigen);
    const auto& o = static_cast<const tVQDadesDibuixParedSuelo&>(parOrigen);
    Forma = o.Forma;
    Dibujo = o.Dibujo;
    ColorFijo = o.ColorFijo;
    ColorMarco = o.ColorMarco;
    AnchoMarco9999 = o.AnchoMarco9999;
    AnchoParedInclinada9999 = o.AnchoParedInclinada9999;
}

std::unique_ptr<tVQDadesObjecte> tVQDadesDibuixOrnamento::Copia() const
{
    auto c = std::make_unique<tVQDadesDibuixOrnamento>();
    c->Assign(*this);
    return c;
}

void tVQDadesDibuixOrnamento::Assign(const tVQDadesObjecte& parOrigen)
{
    ComprovaClasse(parOrigen);
    const auto& o = static_cast<const tVQDadesDibuixOrnamento&>(parOrigen);
    Dibujo = o.Dibujo;
    ColorFijo = o.ColorFijo;
}

// The other fields come from the member initialisers. Each call creates its own zone object, but
// copying the returned struct copies only the shared_ptr; an independent zone needs Copia.
tVQZonaPla ZonaPerDefecte()
{
    tVQZonaPla z;
    z.Zona->Nom = QStringLiteral("Principal");
    return z;
}

// With template 0, zone numbers 3 and 7 and 3, 7 and 8 in use anywhere, the search starts at 8 and
// returns 9. An empty zone starts at 1.
int SeguentNumTaulaLliure(int parNumPlantilla, const QList<int>& parNumerosZona, const QList<int>& parNumerosTots)
{
    int n = parNumPlantilla;
    if (n == 0) {
        int maxim = 0;
        for (int x : parNumerosZona)
            maxim = qMax(maxim, x);
        n = qMin(maxim + 1, 999);
    }
    while (n < 1000 && parNumerosTots.contains(n))
        ++n;
    // From template 998 with 998 and 999 in use, n reaches 1000 and the search turns back from 999
    // to 997 if that is free. It stops at 0 when 1 to 999 are all taken, so 0 means no free
    // number.
    if (n >= 1000) {
        n = 999;
        while (n > 0 && parNumerosTots.contains(n))
            --n;
    }
    return n;
}

QList<int> LlegeixLlistaCadires(const QString& parText)
{
    QList<int> r;
    // Splitting an empty text still gives one empty part, so the list always has at least one
    // value: "" reads as a single 0.
    for (const QString& part : parText.split(u',')) {
        const QString t = part.trimmed();
        int i = 0;
        bool negatiu = false;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
            negatiu = t[i] == u'-';
            ++i;
        }
        qint64 v = 0;
        // Stopping once v reaches 1000 keeps long digit strings from overflowing: "12345" is read
        // as far as 1234 and then cut to 99. "3x" gives 3 and "x3" gives 0.
        for (; i < t.size() && t[i].isDigit() && v < 1000; ++i)
            v = v * 10 + t[i].digitValue();
        r << (negatiu ? 0 : int(qMin<qint64>(v, 99)));
    }
    return r;
}

int TotalLlistaCadires(const QString& parText)
{
    int total = 0;
    for (int v : LlegeixLlistaCadires(parText))
        total += v;
    return total;
}

void AplicaLlistaCadires(tVQDadesDibuixMesa& parMesa, const QString& parText)
{
    // The comma decides, not the number of values: "5," is padded to 5,0,0,0, and values after the
    // fourth are ignored.
    if (parText.contains(u',')) {
        QList<int> v = LlegeixLlistaCadires(parText);
        while (v.size() < 4)
            v << 0;
        const int total = v[0] + v[1] + v[2] + v[3];
        parMesa.TotalCadires = total;
        if (parMesa.EsRodona) {
            parMesa.TQCadiresPosicionamentAutomatic = true;
            parMesa.TQCadiresLeft = parMesa.TQCadiresRight = parMesa.TQCadiresBottom = 0;
        } else {
            parMesa.TQCadiresPosicionamentAutomatic = false;
            // The top is not stored; TQCadiresTop derives it from the total. "2,1,1,2" stores
            // total 6, left 1, right 1 and bottom 2, which leaves 2 on top.
            parMesa.TQCadiresLeft = v[1];
            parMesa.TQCadiresRight = v[2];
            parMesa.TQCadiresBottom = v[3];
        }
        return;
    }
    const int total = TotalLlistaCadires(parText);
    parMesa.TQCadiresPosicionamentAutomatic = true;
    // The sides go to -1, the mark CadiresSenseRepartir looks for, only when the total changes;
    // accepting the same number again keeps the present spread.
    if (total != parMesa.TotalCadires) {
        parMesa.TotalCadires = total;
        parMesa.TQCadiresLeft = parMesa.TQCadiresRight = parMesa.TQCadiresBottom = -1;
    }
}

QString TextLlistaCadires(const tVQDadesDibuixMesa& parMesa)
{
    // A single number reads back as automatic placement, so the per-side form is kept for square
    // tables placed by hand. Its order must match the one AplicaLlistaCadires reads.
    if (parMesa.TQCadiresPosicionamentAutomatic || parMesa.EsRodona)
        return QString::number(parMesa.TotalCadires);
    return QStringLiteral("%1,%2,%3,%4")
        .arg(parMesa.TQCadiresTop())
        .arg(parMesa.TQCadiresLeft)
        .arg(parMesa.TQCadiresRight)
        .arg(parMesa.TQCadiresBottom);
}
