#pragma once
// The printer object of the report engine and the printing windows: the system's printer list, the current
// printer and its settings (a device mode of our own), cached knowledge of its paper bins, paper formats and
// colour, and the operations a report needs (choose a bin or a paper, find a paper by size, colour on or off,
// make a printer current by a tolerant name match, copy another printer object). What the printers are and
// what they can do comes from a printer service: the system's (CUPS, through Qt) or one given by the caller.
#include "Llistats.Motor.Document.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPagedPaintDevice;

// The settings of a printer as a print job takes them. Sizes in tenths of a millimetre; paper numbers are
// the usual paper-size numbers (1 Letter, 9 A4, 11 A5, 256 a size of the user's).
struct tZ72ModeDispositiu {
    static constexpr quint32 DM_ORIENTATION = 0x1, DM_PAPERSIZE = 0x2, DM_COPIES = 0x100, DM_DEFAULTSOURCE = 0x200,
                             DM_COLOR = 0x800;
    quint32 dmFields = 0;
    qint16 dmOrientation = 1;  // 1 portrait, 2 landscape
    qint16 dmPaperSize = 0, dmPaperLength = 0, dmPaperWidth = 0;
    qint16 dmCopies = 1;
    qint16 dmDefaultSource = 0;
    qint16 dmColor = 1;  // 1 monochrome, 2 colour
    QByteArray Privat;  // the driver's own part; its size differs from one printer to another
    int Mida() const;
    QByteArray Bytes() const;
    // Takes the first parMida bytes of a mode's byte form; the rest keeps its value.
    void CopiaBytes(const QByteArray& parBytes, int parMida);
};

// One printer as the service describes it.
struct tZ72PaperImpressora {
    QString Nom;
    int Numero = 0;
    QSize MidaDecimesMm;  // width, length
};

// What the printer object asks of the system.
class tZ72ServeiImpressores {
public:
    virtual ~tZ72ServeiImpressores() = default;
    virtual QStringList Impressores() const = 0;
    // The index of the system's default printer in Impressores(); -1 when there is none.
    virtual int ImpressoraPerDefecte() const = 0;
    virtual bool EsColor(const QString& parImpressora) const = 0;
    // Bin names and numbers as the driver reports them; two lists of different sizes mean a driver fault.
    virtual QStringList NomsSafates(const QString& parImpressora) const = 0;
    virtual QList<int> NumerosSafates(const QString& parImpressora) const = 0;
    virtual QList<tZ72PaperImpressora> Papers(const QString& parImpressora) const = 0;
    // The forms of a printer and the adding of one (sizes in thousandths of a millimetre); false when the
    // printer cannot be opened or takes no forms.
    virtual bool EsSistemaNT() const { return true; }
    virtual QStringList Formularis(const QString& parImpressora) const = 0;
    virtual bool AfegeixFormulari(const QString& parImpressora, const QString& parNom, int parAmple, int parAlt) = 0;
    // A fresh device mode of the printer (its defaults); none for a printer the system does not know.
    virtual std::optional<tZ72ModeDispositiu> ModePerDefecte(const QString& parImpressora) const = 0;
    // A job on the printer with those settings: a paint device whose pages are the job's sheets, or nullptr.
    virtual std::unique_ptr<QPagedPaintDevice> IniciaTreball(const QString& parImpressora, const tZ72ModeDispositiu& parMode,
                                                             const QString& parTitol) = 0;
    // Throws the job away; called while its pages are still being painted.
    virtual void AvortaTreball(QPagedPaintDevice& parTreball) = 0;
};

// The system's printers through Qt's print support (CUPS).
tZ72ServeiImpressores& ServeiImpressoresSistema();

class tZ72Printer : public tLLImpressora {
public:
    // Without a service the system's printers are used.
    explicit tZ72Printer(tZ72ServeiImpressores* parServei = nullptr);
    ~tZ72Printer() override;
    tZ72Printer(const tZ72Printer&) = delete;
    tZ72Printer& operator=(const tZ72Printer&) = delete;

    tZ72ServeiImpressores& Servei() const { return *fServei; }

    // The platform printer: the list, the current printer (-1: the system's default), its device mode.
    QStringList Printers() const { return fServei->Impressores(); }
    int PrinterIndex() const;
    void SetPrinterIndex(int parIndex);
    QString NomImpressora() const;
    tZ72ModeDispositiu* ModeDispositiu() { return fMode ? &*fMode : nullptr; }
    const tZ72ModeDispositiu* ModeDispositiu() const { return fMode ? &*fMode : nullptr; }
    // A fresh device mode for the current printer, made from its defaults.
    void RenovaModeDispositiu();

    void RefrescaCaches();
    const QList<std::pair<QString, int>>& GetPaperBins();
    const QList<std::pair<QString, int>>& GetPaperFormats();
    int GetPaperID();
    bool SoportaColor();
    bool EstaColorActivat();
    int GetPaperBinNumeroPosicio();
    void SelectPaperBin(int parNumeroPosicioBIN);
    QString GetPaperFormatTxt(int parID);
    void SelectPaperFormat(int parValorID) override;
    void BuscaPaperFormat(int parValorID, double parAltoDefUsuarioCm, double parAnchoDefUsuarioCm, bool parEsApaisat) override;
    void ActivaColor(bool parActiva);
    int BuscaPrinterIndexImpressora(const QString& parNomImpressora) const;
    void ActivaImpressora(const QString& parNomImpressora);
    void CopiaCaracteristiques(const tZ72Printer& parOrigen);

    // The job.
    QString Title;
    void SetTitol(const QString& parTitol) override { Title = parTitol; }
    int Copies() const override { return fMode ? fMode->dmCopies : 1; }
    void SetCopies(int parCopies) override;
    bool Apaisada() const { return fMode && fMode->dmOrientation == 2; }
    void SetApaisada(bool parApaisada) override;
    bool Printing() const override { return fTreball != nullptr; }
    bool BeginDoc() override;
    void EndDoc() override;
    void Abort() override;
    // Pages begun in the job so far (the first page counts when the job begins).
    int PaginesTreball() const { return fPagines; }

    // What the report engine asks of a printer.
    QPainter* Canvas() override;
    void NovaFulla() override;
    const tLLPapel::Dispositiu& Dispositiu() const override;
    bool ColorActiu() const override;

private:
    tZ72ServeiImpressores* fServei;
    int fIndex = -1;
    QString fNomTriat;  // the name of the printer at fIndex when it was chosen
    std::optional<tZ72ModeDispositiu> fMode;
    bool fCacheInicialitzada = false, fCacheSoportaColor = false, fCacheEstaColorActivat = false;
    QList<std::pair<QString, int>> fCachePaperBins, fCachePaperFormats;
    int fCachePaperID = 0;
    std::unique_ptr<QPagedPaintDevice> fTreball;
    std::unique_ptr<QPainter> fCanvas;
    int fPagines = 0;
    mutable tLLPapel::Dispositiu fDispositiu;
    int CercaPerMida(const QList<tZ72PaperImpressora>& parPapers, int parW, int parL, bool parApaisat, bool& parExacte) const;
};

// The program's own printer object (the process-wide one), made on first use on the system's printers.
tZ72Printer& ImpressoraPrograma();
