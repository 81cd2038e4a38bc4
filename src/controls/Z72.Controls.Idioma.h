#pragma once
#include "Z72.Util.Hooks.h"

#include <QMutex>
#include <QString>
#include <memory>

class TextCatalogue;

// Sent (as a tZ72MissatgeEvent) to every framework window when the interface language changes.
inline constexpr int WM_CanviIdioma = 1527;

// Text source over one language catalogue (product code, screens or reports, language number).
// Texts are read by id; "text|hint" entries. The catalogue file is loaded once and cached.
class tZ72Idioma {
public:
    tZ72Idioma() = default;
    tZ72Idioma(const tZ72Idioma&) = delete;
    tZ72Idioma& operator=(const tZ72Idioma&) = delete;

    // Opens the catalogue of that product code, use and language; true when open afterwards.
    // An empty folder means the default catalogue folder (SetDirectoriPerDefecte).
    bool ObraLlibreria(const QString& parPrograma2, bool parDeLListat, int parNumIdioma,
                       const QString& parDirectori = QString());
    void TancaLlibreria();
    bool Obert() const;

    QString LlegeixText(int Num);
    QString LlegeixSenseHint(int Num) { return LlegeixText(Num); }
    QString LlegeixHint(int Num);
    // The whole entry (text, "|", hint); in mode 2 prefixed by the id only when asked.
    QString LlegeixTextiHint(int Num, bool parMostraIDEnllocLangQuanCalgui);
    // The reading step the others share: text and hint of |Num| in the current mode.
    void LlegeixTextiHintSeparats(int Num, QString& text, QString& hint);

    // 0 normal texts, 1 ids in place of texts, 2 ids before texts (developer aids).
    int MostraIDEnllocLang() const { return fMostraIDEnllocLang; }
    // Changes the mode; when it changed, calls the re-application handler (the widget layer's).
    void SetMostraIDEnllocLang(int valor);
    // Steps the mode 0, 1, 2, 0 ... only on a developer's workstation.
    void VariaMostraIDEnllocLang();

    int NumIdioma = -1;
    QString Programa2B;
    bool DeLlistat = false;

    // The folder searched when ObraLlibreria gets no folder (start-up sets data/lang).
    static void SetDirectoriPerDefecte(const QString& dir);
    static QString DirectoriPerDefecte();
    // What PosaIdiomaAPrograma does; the widget layer installs it.
    static void SetPosaIdiomaAPrograma(std::function<void()> handler);

private:
    // Reads the stored entry of id; false when there is no catalogue or no such id.
    bool llegeixEntrada(int id, QString& entrada);

    int fMostraIDEnllocLang = 0;
    std::shared_ptr<const TextCatalogue> fCataleg;
    mutable QMutex fMutex;
};

// The interface language object (index 0) and the report-language objects (1 to 3).
tZ72Idioma& Idioma();
// The text of id in the interface language, or parReserva while the language has no entry
// for it (a missing entry reads as empty or as its own number).
QString TextIdiomaOReserva(int id, const QString& parReserva);
tZ72Idioma& IdiomaLlistats(int n);

// Start-up: opens the interface catalogue of language idioma and the report catalogues 1..3
// from dirLang, and makes them the helper library's text sources. False when the interface
// catalogue cannot be read.
bool InstallaIdiomes(const QString& dirLang, const QString& programa2B, int idioma);

// Applies the interface texts to every window (through the installed handler).
void PosaIdiomaAPrograma();
