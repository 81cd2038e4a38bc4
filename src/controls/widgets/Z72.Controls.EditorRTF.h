#pragma once
#include "Z72.EditorRTF.Document.h"

#include <QTextEdit>
#include <memory>

// Framework messages of the spelling checker, as tZ72MissatgeEvent numbers to the main window.
inline constexpr int WM_TreuControlCorrector = 1895;     // sent: stop checking the control (WParam)
inline constexpr int WM_AfegeixControlCorrector = 1896;  // sent: check the control (WParam) as the user types

// The framework's rich-text editor: an A4 page with the program's margins, watched by the
// spelling checker from creation; Ctrl+P switches live spelling on or off, Ctrl+O checks now.
// It holds a rich-text document (body, headers and footers, page, fields) and converts it to and
// from RTF, HTML and plain text, and to PDF. A protected editor takes typing only inside the
// fields marked editable.
class tZ72EditorRTF : public QTextEdit {
    Q_OBJECT
    // First of the members: the page references below point into it.
    std::unique_ptr<tZ72DocumentRTF> fDocument = std::make_unique<tZ72DocumentRTF>();

public:
    explicit tZ72EditorRTF(QWidget* parent = nullptr);
    // Leaves the spelling checker, so that it never keeps a freed editor.
    ~tZ72EditorRTF() override;

    // True removes the editor from live spelling, false adds it again (each assignment tells
    // the main window; there is no state to read).
    void SetIgnorarSpellCheck(bool valor);

    tZ72DocumentRTF& Document() { return *fDocument; }
    const tZ72DocumentRTF& Document() const { return *fDocument; }

    // Loading replaces the whole document; unreadable RTF leaves it as it was and says where
    // reading stopped.
    bool CarregaRTF(const QByteArray& parRTF, tZ72ErrorLecturaRTF* parError = nullptr);
    QByteArray DonaRTF() const;
    void CarregaHTML(const QString& parHTML);
    QString DonaHTML(QMap<QString, QByteArray>* parImatgesCid = nullptr) const;
    void CarregaText(const QString& parText);
    QString DonaText() const;
    bool DonaPDF(QIODevice* parDesti, const QString& parTitol = QString()) const;
    QList<tZ72CampRTF> Camps() const { return fDocument->Camps(); }
    void Neteja();
    // Lays the text out again after the page or the document changed.
    void Reformata();

    // Only editable fields take typing, deleting and pasting.
    void SetProtegit(bool parProtegit);
    bool Protegit() const { return fProtegit; }
    // The field under a text position (0 when none).
    int CampEnPosicio(int parPosicio) const;
    // Zoom in percent: the text is laid out on the page's width and shown at that scale (Ctrl and
    // the mouse wheel change it by 10, from 25 to 400); 0 or less lays the text out to the
    // editor's width, unscaled.
    void SetZoom(int parZoom);
    static constexpr int kZoomMinim = 25, kZoomMaxim = 400;
    int Zoom() const { return fZoom; }

    // Page in twips (centimetres x 566.929, rounded): A4, margins 0.7 left and right, 1 top,
    // 1.5 bottom. They are the document's page.
    int& PaginaAmplada;
    int& PaginaAlcada;
    int& MargeEsquerre;
    int& MargeDret;
    int& MargeSuperior;
    int& MargeInferior;

signals:
    // The editor shows another text document (a document was loaded).
    void DocumentCanviat();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool event(QEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The document's page.
    tZ72PaginaRTF& Pagina() { return fDocument->Pagina; }
    bool fProtegit = false;
    int fZoom = 0;
    QMetaObject::Connection fMidaDocument;
    const QTextDocument* fDocumentAvisat = nullptr;  // the text document DocumentCanviat last told of
    void Enllaca();
    // The scale the text is shown at (1 unscaled).
    double Escala() const { return fZoom > 0 ? fZoom / 100.0 : 1.0; }
    bool Escalat() const { return fZoom > 0 && fZoom != 100; }
    // Scroll ranges and the caret's place in scaled pixels.
    void AjustaBarres();
    void MostraCursor();
    // A mouse event of the scaled view as the text edit sees it unscaled.
    void PassaRatoli(QMouseEvent* event);
    // The editable field holding the selection (or the caret), or 0.
    int CampEditableSeleccio(tZ72CampRTF* parCamp = nullptr) const;
    // Replaces the selection inside an editable field, keeping the field's format.
    void EscriuDinsCamp(const QString& parText, int parEsborra);
};
