/*
 * Drives print jobs through Qt and CUPS. A service object describes the queues (names, trays,
 * papers, colour) and starts jobs; a printer object holds the chosen queue, its device mode and
 * cached lists read from the service. Choosing a printer replaces the mode with that queue's
 * defaults, so paper, tray, copies and colour are set afterwards and before BeginDoc, which hands
 * the mode to the service. The painter exists from BeginDoc until EndDoc or Abort. Lengths are in
 * tenths of a millimetre unless a line converts them.
 */
#include "Z72.Defs.Impressores.h"

#include <QDataStream>
#include <QHash>
#include <QMutex>
#include <QIODevice>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrintEngine>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

#include <unistd.h>

// The tray list comes from the printer's description file; libcups marks that interface as old, but it is
// still the only place that names a queue's trays as its jobs take them.
#include <cups/cups.h>
#include <cups/ppd.h>

// ---- Device mode ----

namespace {
// 18 bytes: the 4-byte field mask and seven 2-byte values, exactly what Bytes() writes before
// Privat. A field added to the stream must be counted here too, or Privat would be cut at the
// wrong place.
constexpr int kMidaCapcalera = 4 + 7 * 2;
}

int tZ72ModeDispositiu::Mida() const { return kMidaCapcalera + int(Privat.size()); }

// Fixed field order and byte order; CopiaBytes reads the fields back in the same sequence, so the
// two change together.
QByteArray tZ72ModeDispositiu::Bytes() const {
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s << dmFields << dmOrientation << dmPaperSize << dmPaperLength << dmPaperWidth << dmCopies << dmDefaultSource << dmColor;
    return b + Privat;
}

// Overlays the first bytes of another mode on this one's serialised form and reads the fields
// back. The total length does not change: with parMida 18 and ten private bytes here, the fields
// are taken over and the private bytes stay.
void tZ72ModeDispositiu::CopiaBytes(const QByteArray& parBytes, int parMida) {
    QByteArray b = Bytes();
    // The shortest of the three lengths, so neither buffer is overrun. With n = 6 the mask and the
    // orientation change and the rest keeps its value.
    const int n = std::min({parMida, int(parBytes.size()), int(b.size())});
    b.replace(0, n, parBytes.left(n));
    QDataStream s(b);
    s.setByteOrder(QDataStream::LittleEndian);
    s >> dmFields >> dmOrientation >> dmPaperSize >> dmPaperLength >> dmPaperWidth >> dmCopies >> dmDefaultSource >> dmColor;
    Privat = b.mid(kMidaCapcalera);
}

// ---- The system's printers ----

namespace {
// Device-specific bin numbers start here; a tray's number is this plus its position.
constexpr int kPrimeraSafataPropia = 256;

// The trays of a print queue: (shown name, the keyword a job's "InputSlot" option takes), in the order of
// the printer's description, and the position of the default one (-1 when there is none).
struct SafatesCups {
    QList<std::pair<QString, QByteArray>> Safates;
    int PerDefecte = -1;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
// An empty list with default -1 is the answer for a queue without a description, with an
// unreadable one or without an "InputSlot" option.
SafatesCups LlegeixSafates(const QString& parImpressora) {
    SafatesCups r;
    const QByteArray nom = parImpressora.toUtf8();
    const char* fitxer = cupsGetPPD2(CUPS_HTTP_DEFAULT, nom.constData());
    if (fitxer == nullptr) return r;
    // Copied at once: CUPS returns the name in a static buffer that a later call may overwrite.
    const QByteArray cami(fitxer);
    // CUPS leaves a temporary file to its caller. It is parsed into memory here and deleted
    // straight after, whether or not the parsing worked.
    ppd_file_t* ppd = ppdOpenFile(cami.constData());
    ::unlink(cami.constData());
    if (ppd == nullptr) return r;
    if (ppd_option_t* o = ppdFindOption(ppd, "InputSlot")) {
        for (int i = 0; i < o->num_choices; ++i) {
            const ppd_choice_t& c = o->choices[i];
            // A choice without a shown text is listed by its keyword. Both strings are copied,
            // since ppdClose frees the originals.
            r.Safates.append({QString::fromUtf8(c.text[0] != 0 ? c.text : c.choice), QByteArray(c.choice)});
            if (qstrcmp(c.choice, o->defchoice) == 0) r.PerDefecte = i;
        }
    }
    ppdClose(ppd);
    return r;
}
#pragma GCC diagnostic pop

// Whether the queue takes jobs now. Qt hands a finished job to CUPS without looking at the answer, so a
// queue that refuses jobs would lose it in silence: such a job is refused at its start instead.
bool AcceptaTreballs(const QString& parImpressora) {
    cups_dest_t* d = cupsGetNamedDest(CUPS_HTTP_DEFAULT, parImpressora.toUtf8().constData(), nullptr);
    // A queue CUPS does not know takes no jobs.
    if (d == nullptr) return false;
    const char* a = cupsGetOption("printer-is-accepting-jobs", d->num_options, d->options);
    // A queue that does not state the option counts as accepting. The text belongs to the
    // destination, so it is compared before that is freed.
    const bool accepta = a == nullptr || qstrcmp(a, "false") != 0;
    cupsFreeDests(1, d);
    return accepta;
}

// Options the CUPS print engine adds to its job, as name/value pairs (Qt's own property key for them).
const QPrintEngine::PrintEnginePropertyKey kOpcionsCups = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The service over Qt and CUPS. Printer questions are put to the system anew on each call; the
// state kept here is the table of forms, guarded by the mutex.
class ServeiQt : public tZ72ServeiImpressores {
public:
    QStringList Impressores() const override { return QPrinterInfo::availablePrinterNames(); }
    // -1 when there is no default printer or it is not in the list; NomImpressora then gives an
    // empty name.
    int ImpressoraPerDefecte() const override { return int(Impressores().indexOf(QPrinterInfo::defaultPrinterName())); }
    bool EsColor(const QString& i) const override {
        return QPrinterInfo::printerInfo(i).supportedColorModes().contains(QPrinter::Color);
    }
    // Qt's printer information has no trays: they come from the queue's description.
    QStringList NomsSafates(const QString& i) const override {
        QStringList r;
        for (const auto& s : LlegeixSafates(i).Safates) r.append(s.first);
        return r;
    }
    QList<int> NumerosSafates(const QString& i) const override {
        QList<int> r;
        const qsizetype n = LlegeixSafates(i).Safates.size();
        // Numbers follow the order of NomsSafates, so position k in both lists is the same tray:
        // three trays give 256, 257 and 258.
        for (qsizetype k = 0; k < n; ++k) r.append(kPrimeraSafataPropia + int(k));
        return r;
    }
    QList<tZ72PaperImpressora> Papers(const QString& i) const override {
        QList<tZ72PaperImpressora> r;
        for (const QPageSize& p : QPrinterInfo::printerInfo(i).supportedPageSizes()) {
            const QSizeF mm = p.size(QPageSize::Millimeter);
            // A4, 210 x 297 mm, becomes 2100 x 2970. A paper without a Windows number is listed as
            // 256, the number the mode also uses for a size given by width and length.
            r.append({p.name(), p.windowsId() > 0 ? p.windowsId() : 256, QSize(int(std::lround(mm.width() * 10)), int(std::lround(mm.height() * 10)))});
        }
        // Forms go last, and CercaPerMida searches from the end, so a form wins over a paper of
        // the same size.
        return r + FormularisDe(i);
    }
    // CUPS keeps no forms: a form is a size of our own that a job on the printer takes as a custom page
    // size. Forms live as long as the process, numbered after the printer's own papers.
    QStringList Formularis(const QString& i) const override {
        QStringList r;
        for (const auto& f : FormularisDe(i)) r.append(f.Nom);
        return r;
    }
    bool AfegeixFormulari(const QString& i, const QString& nom, int ample, int alt) override {
        // Refuses an unknown printer and empty sizes. A repeated name is not checked here:
        // BuscaPaperFormat looks in Formularis first.
        if (QPrinterInfo::printerInfo(i).isNull() || ample <= 0 || alt <= 0) return false;
        QMutexLocker lock(&fMutex);
        QList<tZ72PaperImpressora>& l = fFormularis[i];
        // Sizes arrive in thousandths of a millimetre: 210000 is stored as 2100. The first form of
        // a printer is number 513, the next 514; numbering is per printer, so a form number means
        // nothing on another queue.
        l.append({nom, kPrimerFormulari + int(l.size()), QSize(ample / 100, alt / 100)});
        return true;
    }
    std::optional<tZ72ModeDispositiu> ModePerDefecte(const QString& i) const override {
        const QPrinterInfo info = QPrinterInfo::printerInfo(i);
        if (info.isNull()) return std::nullopt;
        tZ72ModeDispositiu m;
        // DM_COLOR is set just for printers that can print in colour; ActivaColor leaves a mode
        // without it unchanged.
        m.dmFields = tZ72ModeDispositiu::DM_ORIENTATION | tZ72ModeDispositiu::DM_PAPERSIZE | tZ72ModeDispositiu::DM_COPIES |
                     (EsColor(i) ? tZ72ModeDispositiu::DM_COLOR : 0);
        const QPageSize p = info.defaultPageSize();
        m.dmPaperSize = qint16(p.windowsId() > 0 ? p.windowsId() : 9);
        // In the mode 2 is colour and 1 is grey.
        m.dmColor = info.defaultColorMode() == QPrinter::Color ? 2 : 1;
        const SafatesCups safates = LlegeixSafates(i);
        if (safates.PerDefecte >= 0) {
            m.dmFields |= tZ72ModeDispositiu::DM_DEFAULTSOURCE;
            m.dmDefaultSource = qint16(kPrimeraSafataPropia + safates.PerDefecte);
        }
        return m;
    }
    // Turns the mode into a configured QPrinter. Null means the printer is unknown or refuses
    // jobs, and BeginDoc then returns false.
    std::unique_ptr<QPagedPaintDevice> IniciaTreball(const QString& i, const tZ72ModeDispositiu& m, const QString& titol) override {
        const QPrinterInfo info = QPrinterInfo::printerInfo(i);
        if (info.isNull() || !AcceptaTreballs(i)) return nullptr;
        auto p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        // The origin is the corner of the sheet, not of the printable area, which agrees with the
        // zero offsets Dispositiu reports.
        p->setFullPage(true);
        p->setDocName(titol);
        const QList<tZ72PaperImpressora> formularis = FormularisDe(i);
        const auto formulari = std::find_if(formularis.begin(), formularis.end(),
                                            [&](const tZ72PaperImpressora& f) { return f.Numero == m.dmPaperSize; });
        // The size is chosen in this order: a custom size with both measures, a form with the
        // mode's number, a Windows paper number. With none of them Qt's page size for the printer
        // stays. 2100 here is 210 mm.
        if (m.dmPaperSize == 256 && m.dmPaperWidth > 0 && m.dmPaperLength > 0)
            p->setPageSize(QPageSize(QSizeF(m.dmPaperWidth / 10.0, m.dmPaperLength / 10.0), QPageSize::Millimeter));
        else if (formulari != formularis.end())
            p->setPageSize(QPageSize(QSizeF(formulari->MidaDecimesMm) / 10.0, QPageSize::Millimeter, formulari->Nom));
        else if (m.dmPaperSize > 0)
            p->setPageSize(QPageSize(QPageSize::id(int(m.dmPaperSize))));
        p->setPageOrientation(m.dmOrientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        // A mode with zero copies still prints one.
        p->setCopyCount(std::max<int>(1, m.dmCopies));
        const bool color = m.dmColor == 2 && EsColor(i);
        p->setColorMode(color ? QPrinter::Color : QPrinter::GrayScale);
        // Qt draws a grey job in grey but does not tell the printer: the queue is told too.
        QStringList opcions = p->printEngine()->property(kOpcionsCups).toStringList();
        // The list alternates names and values, so both are added together. It starts from the
        // options already there, which would be lost if it were replaced.
        opcions << QStringLiteral("print-color-mode") << (color ? QStringLiteral("color") : QStringLiteral("monochrome"));
        if ((m.dmFields & tZ72ModeDispositiu::DM_DEFAULTSOURCE) && m.dmDefaultSource >= kPrimeraSafataPropia) {
            const auto safates = LlegeixSafates(i).Safates;
            const int posicio = m.dmDefaultSource - kPrimeraSafataPropia;
            // The description is read again here, so the position is checked against the trays it
            // has now; 258 is position 2, the third tray. The job takes the keyword, not the shown
            // name.
            if (posicio < safates.size()) opcions << QStringLiteral("InputSlot") << QString::fromUtf8(safates.at(posicio).second);
        }
        p->printEngine()->setProperty(kOpcionsCups, opcions);
        return p;
    }
    void AvortaTreball(QPagedPaintDevice& t) override {
        if (auto* p = dynamic_cast<QPrinter*>(&t)) p->abort();
    }

private:
    // Form numbers share dmPaperSize with the paper numbers and with 256, so they start above
    // both.
    static constexpr int kPrimerFormulari = 512 + 1;
    mutable QMutex fMutex;
    QHash<QString, QList<tZ72PaperImpressora>> fFormularis;
    // Returns a copy made under the lock, so callers can walk it freely. It must not be called
    // with fMutex already held: the mutex is not recursive and the thread would block itself.
    QList<tZ72PaperImpressora> FormularisDe(const QString& i) const {
        QMutexLocker lock(&fMutex);
        return fFormularis.value(i);
    }
};
}  // namespace

// Made at the first call and shared by the printers given no service of their own, which therefore
// see the same forms.
tZ72ServeiImpressores& ServeiImpressoresSistema() {
    static ServeiQt s;
    return s;
}

// ---- The printer object ----

tZ72Printer::tZ72Printer(tZ72ServeiImpressores* parServei) : fServei(parServei != nullptr ? parServei : &ServeiImpressoresSistema()) {
    RenovaModeDispositiu();
}

tZ72Printer::~tZ72Printer() {
    // A job still open at destruction is cancelled, not printed; EndDoc has to be called first.
    if (Printing()) Abort();
}

// A negative fIndex follows the system's default printer, looked up again at each call.
int tZ72Printer::PrinterIndex() const { return fIndex >= 0 ? fIndex : fServei->ImpressoraPerDefecte(); }

// An index outside the list selects the default printer. The name is kept beside the index so
// BeginDoc can find the printer again if the list moves. Settings made on the old mode are lost.
void tZ72Printer::SetPrinterIndex(int parIndex) {
    const QStringList l = fServei->Impressores();
    fIndex = parIndex >= 0 && parIndex < l.size() ? parIndex : -1;
    fNomTriat = fIndex >= 0 ? l.at(fIndex) : QString();
    RenovaModeDispositiu();
}

QString tZ72Printer::NomImpressora() const {
    const QStringList l = fServei->Impressores();
    const int i = PrinterIndex();
    return i >= 0 && i < l.size() ? l.at(i) : QString();
}

// Leaves no mode when the printer is unknown; the setters then change nothing and BeginDoc
// refuses.
void tZ72Printer::RenovaModeDispositiu() { fMode = fServei->ModePerDefecte(NomImpressora()); }

void tZ72Printer::RefrescaCaches() {
    const QString nom = NomImpressora();
    fCacheSoportaColor = fServei->EsColor(nom);
    fCacheEstaColorActivat = false;
    fCachePaperID = 0;
    if (fMode) {
        fCacheEstaColorActivat = fCacheSoportaColor && (fMode->dmFields & tZ72ModeDispositiu::DM_COLOR) && fMode->dmColor == 2;
        fCachePaperID = fMode->dmPaperSize;
    }
    fCachePaperBins.clear();
    const QStringList noms = fServei->NomsSafates(nom);
    const QList<int> nums = fServei->NumerosSafates(nom);
    // Names and numbers come from two separate readings. If their counts differ the tray list
    // stays empty rather than pairing a name with another tray's number.
    if (noms.size() == nums.size())
        for (int i = 0; i < noms.size(); ++i) fCachePaperBins.append({noms.at(i).left(24), qint16(nums.at(i))});
    fCachePaperFormats.clear();
    for (const tZ72PaperImpressora& p : fServei->Papers(nom)) fCachePaperFormats.append({p.Nom.left(64), qint16(p.Numero)});
    fCacheInicialitzada = true;
}

const QList<std::pair<QString, int>>& tZ72Printer::GetPaperBins() {
    if (!fCacheInicialitzada) RefrescaCaches();
    return fCachePaperBins;
}
const QList<std::pair<QString, int>>& tZ72Printer::GetPaperFormats() {
    if (!fCacheInicialitzada) RefrescaCaches();
    return fCachePaperFormats;
}
int tZ72Printer::GetPaperID() {
    if (!fCacheInicialitzada) RefrescaCaches();
    return fCachePaperID;
}
bool tZ72Printer::SoportaColor() {
    if (!fCacheInicialitzada) RefrescaCaches();
    return fCacheSoportaColor;
}
// SoportaColor goes first because it fills the caches that the second operand reads.
bool tZ72Printer::EstaColorActivat() { return SoportaColor() && fCacheEstaColorActivat; }

// Positions count from 1; -1 means no mode, or a tray that is not in the list.
int tZ72Printer::GetPaperBinNumeroPosicio() {
    const auto& bins = GetPaperBins();
    if (!fMode) return -1;
    for (int i = 0; i < bins.size(); ++i)
        if (bins.at(i).second == fMode->dmDefaultSource) return i + 1;
    return -1;
}

void tZ72Printer::SelectPaperBin(int parNumeroPosicioBIN) {
    const auto& bins = GetPaperBins();
    // A position outside the list stores tray 0. With the system service that is below the first
    // tray number, so the job names no tray and the queue decides. Position 2 there gives 257.
    const int numero = parNumeroPosicioBIN >= 1 && parNumeroPosicioBIN <= bins.size() ? bins.at(parNumeroPosicioBIN - 1).second : 0;
    if (!fMode) return;
    fMode->dmFields |= tZ72ModeDispositiu::DM_DEFAULTSOURCE;
    fMode->dmDefaultSource = qint16(numero);
}

QString tZ72Printer::GetPaperFormatTxt(int parID) {
    for (const auto& f : GetPaperFormats())
        if (f.second == parID) return f.first;
    return QString();
}

void tZ72Printer::SelectPaperFormat(int parValorID) {
    if (fMode) {
        fMode->dmPaperSize = qint16(parValorID);
        fMode->dmFields |= tZ72ModeDispositiu::DM_PAPERSIZE;
    }
    // Needed so that GetPaperID returns the new paper.
    RefrescaCaches();
}

// Returns the number of the paper with this size or, failing that, of the nearest one; exacte
// tells which. An empty list gives 0, which BuscaPaperFormat takes as a custom size.
int tZ72Printer::CercaPerMida(const QList<tZ72PaperImpressora>& papers, int w, int l, bool apaisat, bool& exacte) const {
    exacte = false;
    int darrer = int(papers.size()) - 1;
    while (darrer >= 0 && papers.at(darrer).MidaDecimesMm.width() == 0) --darrer;
    for (int i = darrer; i >= 0; --i) {
        const QSize m = papers.at(i).MidaDecimesMm;
        // Papers are listed upright, so a landscape request compares crosswise: w 2970 and l 2100
        // match the paper 2100 x 2970.
        if (apaisat ? (m.width() == l && m.height() == w) : (m.width() == w && m.height() == l)) {
            exacte = true;
            return papers.at(i).Numero;
        }
    }
    int millor = -1, difL = 0, difW = 0;
    for (int i = darrer; i >= 0; --i) {
        const QSize m = papers.at(i).MidaDecimesMm;
        // Skips papers narrower by 10 mm or more: for w 2100 a width of 2000 is out and 2001 is
        // still in.
        if (m.width() <= w - 100) continue;
        const int dl = std::abs(m.height() - l), dw = std::abs(m.width() - w);
        // The height difference decides and the width breaks ties. For 2100 x 2900, a 2100 x 2970
        // paper (70 off) beats a 2159 x 2794 one (106 off). On a full tie the paper listed later
        // stays.
        if (millor < 0 || dl < difL || (dl == difL && dw < difW)) {
            millor = i;
            difL = dl;
            difW = dw;
        }
    }
    if (millor >= 0) return papers.at(millor).Numero;
    // Reached when no paper is wide enough.
    return papers.isEmpty() ? 0 : papers.first().Numero;
}

void tZ72Printer::BuscaPaperFormat(int parValorID, double parAltoDefUsuarioCm, double parAnchoDefUsuarioCm, bool parEsApaisat) {
    // Sizes in tenths of a millimetre, halves to the even neighbour.
    const int l = int(std::nearbyint(parAltoDefUsuarioCm)), w = int(std::nearbyint(parAnchoDefUsuarioCm));
    const QString nom = NomImpressora();
    QList<tZ72PaperImpressora> papers = fServei->Papers(nom);
    bool usuari = false;
    for (const auto& p : papers) usuari = usuari || p.Numero == 256;
    // With a service that is not NT and lists a paper 256, the caller's parValorID is kept as it
    // came; otherwise the size decides and it is overwritten.
    if (fServei->EsSistemaNT() || !usuari) {
        bool exacte = false;
        parValorID = CercaPerMida(papers, w, l, parEsApaisat, exacte);
        if (!exacte && fServei->EsSistemaNT()) {
            QString formulari;
            if (parValorID == 0 && (w == 2100 || (w == 2159 && l == 2794))) {
                const std::pair<int, const char*> continus[] = {{3048, "Contínuo 12\""}, {2794, "Contínuo 11\""}, {2286, "Contínuo  9\""},
                                                                {2032, "Contínuo  8\""}, {1016, "Contínuo  4\""}, {762, "Contínuo  3\""}};
                // Width 2100 accepts the six heights and width 2159 just 2794: 2100 x 3048 is
                // named "Contínuo 12\"".
                for (const auto& [alt, n] : continus)
                    if (alt == l && (w == 2100 || alt == 2794)) formulari = QString::fromUtf8(n);
            }
            // Whole millimetres, tenths dropped: 2105 x 1485 gives "Zelvo 210 x 148 mm".
            if (formulari.isEmpty()) formulari = QStringLiteral("Zelvo %1 x %2 mm").arg(w / 10).arg(l / 10);
            // The service takes thousandths of a millimetre, hence the factor 100. An existing
            // form of that name is reused.
            if (!fServei->Formularis(nom).contains(formulari)) fServei->AfegeixFormulari(nom, formulari, w * 100, l * 100);
            papers = fServei->Papers(nom);
            // Searched again because the form's number is known to the service alone. If no form
            // could be added, the nearest paper is the result again.
            parValorID = CercaPerMida(papers, w, l, parEsApaisat, exacte);
        }
    }
    if (fMode) {
        if (parValorID == 0) {
            fMode->dmPaperSize = 256;
            fMode->dmPaperLength = qint16(l);
            fMode->dmPaperWidth = qint16(w);
        } else {
            fMode->dmPaperSize = qint16(parValorID);
            // Cleared so that a size left from an earlier custom paper cannot be taken up again by
            // IniciaTreball or Dispositiu, which test these measures when the number is 256.
            fMode->dmPaperLength = 0;
            fMode->dmPaperWidth = 0;
        }
        fMode->dmOrientation = parEsApaisat ? 2 : 1;
    }
    RefrescaCaches();
}

void tZ72Printer::ActivaColor(bool parActiva) {
    if (EstaColorActivat() == parActiva || !fMode) return;
    if (fMode->dmFields & tZ72ModeDispositiu::DM_COLOR) {
        // The cached flag is kept in step by hand, which avoids reading the printer's lists again.
        fCacheEstaColorActivat = parActiva;
        fMode->dmColor = parActiva ? 2 : 1;
    }
}

// Tries an equal name, then one name beginning with the other, then the longest common beginning
// of at least 10 characters. "Laser_Planta2" finds "Laser_Planta3" (12 shared), while "Laser_A"
// does not find "Laser_B" (6). An empty name would be the beginning of any other, so it is refused
// first.
int tZ72Printer::BuscaPrinterIndexImpressora(const QString& parNom) const {
    if (parNom.isEmpty()) return -1;
    const QStringList l = fServei->Impressores();
    for (int i = 0; i < l.size(); ++i)
        if (l.at(i) == parNom) return i;
    for (int i = 0; i < l.size(); ++i)
        if (l.at(i).startsWith(parNom) || parNom.startsWith(l.at(i))) return i;
    int millor = -1, max = 0;
    for (int i = 0; i < l.size(); ++i) {
        int n = 0;
        while (n < l.at(i).size() && n < parNom.size() && l.at(i).at(n) == parNom.at(n)) ++n;
        // Strictly greater, so among equally good names the first listed is kept.
        if (n > max) {
            max = n;
            millor = i;
        }
    }
    return max >= 10 ? millor : -1;
}

// A name that is not found gives -1, which selects the system's default printer. The refresh comes
// last because the caches depend on the new mode.
void tZ72Printer::ActivaImpressora(const QString& parNomImpressora) {
    SetPrinterIndex(BuscaPrinterIndexImpressora(parNomImpressora));
    RefrescaCaches();
}

void tZ72Printer::CopiaCaracteristiques(const tZ72Printer& parOrigen) {
    fIndex = parOrigen.fIndex;
    fNomTriat = parOrigen.fNomTriat;
    RenovaModeDispositiu();
    // This printer's own default mode is the base and the origin's bytes are laid over it, so the
    // private part keeps its own length. If either has no mode, nothing is copied.
    if (fMode && parOrigen.fMode) fMode->CopiaBytes(parOrigen.fMode->Bytes(), std::min(parOrigen.fMode->Mida(), fMode->Mida()));
    RefrescaCaches();
}

void tZ72Printer::SetCopies(int parCopies) {
    if (!fMode) return;
    // Kept within a positive 16-bit value: 0 becomes 1 and 40000 becomes 32767.
    fMode->dmCopies = qint16(std::clamp(parCopies, 1, 32767));
    fMode->dmFields |= tZ72ModeDispositiu::DM_COPIES;
}

void tZ72Printer::SetApaisada(bool parApaisada) {
    if (!fMode) return;
    fMode->dmOrientation = parApaisada ? 2 : 1;
    fMode->dmFields |= tZ72ModeDispositiu::DM_ORIENTATION;
}

bool tZ72Printer::BeginDoc() {
    if (Printing() || !fMode) return false;
    // The system's list may have changed since the printer was chosen: the job goes to the printer of that
    // name wherever it is now, and a printer that is gone takes no job (never its neighbour in the list).
    if (fIndex >= 0) {
        const int ara = int(fServei->Impressores().indexOf(fNomTriat));
        if (ara < 0) return false;
        fIndex = ara;
    }
    fTreball = fServei->IniciaTreball(NomImpressora(), *fMode, Title);
    if (!fTreball) return false;
    fCanvas = std::make_unique<QPainter>();
    // If painting cannot start, painter and job are both dropped, painter first because it points
    // at the device.
    if (!fCanvas->begin(fTreball.get())) {
        fCanvas.reset();
        fTreball.reset();
        return false;
    }
    // The first sheet is open as soon as the painter begins, so NovaFulla is called between pages
    // and not before the first.
    fPagines = 1;
    return true;
}

void tZ72Printer::EndDoc() {
    if (!Printing()) return;
    // Ending the painter is what makes Qt finish the job and pass it on; the device has to outlive
    // it.
    fCanvas->end();
    fCanvas.reset();
    fTreball.reset();
}

void tZ72Printer::Abort() {
    if (!Printing()) return;
    // Cancelled before the painter ends, since ending it first would send the job.
    fServei->AvortaTreball(*fTreball);
    if (fCanvas->isActive()) fCanvas->end();
    fCanvas.reset();
    fTreball.reset();
}

// Null while no job is open.
QPainter* tZ72Printer::Canvas() { return fCanvas.get(); }

void tZ72Printer::NovaFulla() {
    if (!Printing()) return;
    fTreball->newPage();
    ++fPagines;
}

// Refills one member and returns a reference to it, so the next call changes what an earlier
// caller still holds.
const tLLPapel::Dispositiu& tZ72Printer::Dispositiu() const {
    // The sheet of the current paper, upright sizes turned for a landscape mode; the whole sheet is drawn on.
    QSize m;
    if (fMode && fMode->dmPaperSize == 256 && fMode->dmPaperWidth > 0) m = QSize(fMode->dmPaperWidth, fMode->dmPaperLength);
    else if (fMode)
        for (const tZ72PaperImpressora& p : fServei->Papers(NomImpressora()))
            if (p.Numero == fMode->dmPaperSize) {
                m = p.MidaDecimesMm;
                break;
            }
    // The printer's list had no usable size: Qt's size for the Windows number is tried, and after
    // it 2100 x 2970.
    if (m.isEmpty() && fMode) {
        const QSizeF mm = QPageSize(QPageSize::id(int(fMode->dmPaperSize))).size(QPageSize::Millimeter);
        m = QSize(int(std::lround(mm.width() * 10)), int(std::lround(mm.height() * 10)));
    }
    if (m.isEmpty()) m = QSize(2100, 2970);
    fDispositiu.Apaisat = Apaisada();
    if (fDispositiu.Apaisat) m.transpose();
    // 1440 twips and 254 tenths of a millimetre make an inch: 2100 gives 11905 and 2970 gives
    // 16837, fractions dropped. The product is taken in 64 bits so it cannot overflow.
    fDispositiu.AmpleFisicTwips = int(qint64(m.width()) * 1440 / 254);
    fDispositiu.AltFisicTwips = int(qint64(m.height()) * 1440 / 254);
    fDispositiu.OffsetXTwips = fDispositiu.OffsetYTwips = 0;
    fDispositiu.AmpleImprimibleTwips = fDispositiu.AmpleFisicTwips;
    fDispositiu.AltImprimibleTwips = fDispositiu.AltFisicTwips;
    return fDispositiu;
}

// Asks the service and the mode directly, without the caches, so it works on a const printer.
bool tZ72Printer::ColorActiu() const {
    return fMode && fServei->EsColor(NomImpressora()) && (fMode->dmFields & tZ72ModeDispositiu::DM_COLOR) && fMode->dmColor == 2;
}

// One printer for the whole program, made at first use; a setting changed on it is seen by all who
// use it.
tZ72Printer& ImpressoraPrograma() {
    static tZ72Printer p;
    return p;
}
