#pragma once
// The help's page view: shows a topic of the help file by context number, takes its pictures and
// style sheets from the help file, the program's icons and the main window's menu icons, can hide
// the links that start program operations, and marks ranges of text (the search hits).
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTextBrowser>

#include <functional>

class QPrinter;

class TZ72VisorHTML : public QTextBrowser {
    Q_OBJECT
public:
    explicit TZ72VisorHTML(QWidget* parent = nullptr);

    QString FitxerCHM;
    int HistoryIndexIDH = 0;
    // The view's history: one decimal context per entry (the help window manages it).
    QStringList Historia;

    // Shows the context's topic, replacing the document.
    void CarregaIDH(int parContext, bool parMostraEnllacos);
    // Appends the context's topic to the document; operation links always hidden.
    void ConcatenaIDH(int parContext);
    // Appends several topics at once: the same document as appending them one by one, loaded once.
    void ConcatenaIDHs(const QList<int>& parContexts);
    // Loads an HTML page that is not a topic (search results, hints).
    void CarregaHtml(const QString& parHtml);
    // The source of the document as it was loaded.
    QString FontDocument() const { return fFont; }
    QString AnclatgeActual() const { return fAnclatge; }

    // Marked ranges, drawn as selections.
    void NetejaRemarcats();
    // Marks every occurrence of the text (without regard to case); the number of hits.
    int MarcaText(const QString& parText);
    QList<QPair<int, int>> Remarcats() const { return fRemarcats; }

    // Default font size of the page, in points.
    int MidaFont() const;
    void PosaMidaFont(int parPunts);

    // Prints pages parDesDe to parFins (1-based; 0 to 0 all) on the printer.
    void ImprimeixPagines(QPrinter& parPrinter, int parDesDe, int parFins);

    // The picture of a menu operation for "IMGLST:" pictures; the help installation fills it.
    static std::function<QPixmap(int parOperacio)> OnIconaOperacio;
    // A topic link followed in a view: the context goes to the program's help.
    static std::function<void(int parContext)> OnDemanaAjudaContext;

signals:
    // A link was clicked; set parTractat to keep the view from following it.
    void EnllacClicat(const QString& parAdreca, bool& parTractat);

protected:
    QVariant loadResource(int parTipus, const QUrl& parNom) override;

private:
    void carregaFont(const QString& parFont);
    void seguiexEnllac(const QUrl& parUrl);
    QString fFont;
    QString fAnclatge;
    QList<QPair<int, int>> fRemarcats;
};
