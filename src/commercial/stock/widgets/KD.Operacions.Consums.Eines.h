#pragma once
// The consumption window's tools: the searches behind F3 (the customers on the account, the
// account's open documents on the number, the grid's article, serial-number and lot cells), the
// description opened at its "_", the lines on the clipboard (Ctrl+C / Ctrl+V; Insert through the
// window's bar), a new row when the cursor goes down from a filled last one, and the quick
// entry. Installed on the window by InstallaEinesConsum.
#include "KD.Operacions.Vendes.Portaretalls.h"

#include <QObject>
#include <functional>
#include <optional>

class TKDFAIC;
class TZ72SgridPegarF;

// One pasted line as the window takes it, and whether it goes in.
struct tKDFilaEnganxadaConsum {
    kdvecl::tKDLiniaPortaretalls Linia;
    bool Accepta = false;
};

class tKDEinesConsum : public QObject {
    Q_OBJECT
public:
    explicit tKDEinesConsum(TKDFAIC* parFinestra);

    // Hooks the tests replace: the customers' search (true with an account chosen), the search of
    // open documents (true with a number and description chosen), the paste preview (true:
    // paste), the quick entry.
    std::function<bool(QString& parCompte)> OnBuscaCompte;
    std::function<bool(qint64 parCompte, QString& parDocument, QString& parDescripcio)> OnBuscaDocument;
    std::function<bool(TZ72SgridPegarF* parDialeg)> OnMostraDialegEnganxar;
    std::function<void()> OnEntradaRapida;
    std::function<void(const QString& parTexte)> OnAvisa;

    // F3 on the account: the chosen customer goes in as if typed and confirmed.
    bool BuscaCompte();
    // F3 on the number: the chosen document is loaded.
    bool BuscaDocument();
    // F3 in the current cell: the article search in the code, the row's article's serial numbers
    // or lots in theirs. The pick is typed into the cell and checked as typed; false when the
    // cell takes no search or nothing was picked.
    bool BuscaCella();
    // An article code typed in row parFila that names no article (the cell emptied): the
    // articles' search opens on the code cell from what was typed, and the pick goes in as F3's.
    bool BuscaArticleDesconegut(int parFila, const QString& parTeclejat);
    // Copies every row (parTotes) or the selected ones under "KDFAIC Ver003".
    void CopiaLinies(bool parTotes);
    // Whether the clipboard holds lines the window reads.
    bool PortaPapersAmbLinies() const;
    // A document shown that takes changes (the lock, the right, not closed).
    bool DocumentObert() const;
    // Whether the clipboard's lines may be pasted: into a document that takes changes.
    bool PotEnganxar() const;
    // Pastes the clipboard's lines before the current row; the number of rows pasted.
    int EnganxaLinies();
    // The window's context for foreign lines.
    kdvecl::tKDContextConsum Context() const;
    // Which read lines go in: a blank, "0" or existing article dated in the fiscal year (or
    // undated).
    QList<tKDFilaEnganxadaConsum> AcceptaLinies(const QList<kdvecl::tKDLiniaPortaretalls>& parLinies) const;
    void EntradaRapida();

protected:
    bool eventFilter(QObject* parObjecte, QEvent* parEvent) override;

private:
    // The search of cell (r, c), from parInicial or else what the cell or its editor holds.
    bool BuscaCella(int r, int c, const std::optional<QString>& parInicial);
    TKDFAIC* fFinestra;
};

// Puts the tools on the window (once).
void InstallaEinesConsum(TKDFAIC* parFinestra);
