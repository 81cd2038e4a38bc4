/*
 * Builds a page with a memo editor set up with gutter, completion, templates and auto-change,
 * above a label that follows the caret and the insert and recording states through the memo's
 * OnChangeStatus callback.
 */
#include "Z72.Controls.MemoExDemo.h"

#include "Z72.Controls.MemoEx.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget* CreaPaginaDemoMemo(QWidget* parent)
{
    auto* pagina = new QWidget(parent);
    pagina->setObjectName(QStringLiteral("paginaDemoMemo"));
    auto* l = new QVBoxLayout(pagina);
    auto* estat = new QLabel(pagina);
    auto* memo = new tZ72MemoEx(pagina);
    memo->setObjectName(QStringLiteral("memoDemo"));
    memo->SetGutterWidth(24);
    memo->FRealRightMargin = 40;
    // The text wraps at the margin: nothing to scroll sideways.
    memo->SetScrollBars(ssVertical);
    memo->Completion().Enabled = true;
    memo->Completion().SetIdentifiers({QStringLiteral("Barcelona=ciudad"), QStringLiteral("Bilbao=ciudad"),
                                       QStringLiteral("Burgos=ciudad")});
    memo->Completion().SetTemplates({QStringLiteral("fac=factura=Factura núm. |/nFecha: ")});
    memo->Completion().SetAutoChange({QStringLiteral("qeu=que"), QStringLiteral("tmb=también")});
    memo->SetPlainText(QStringLiteral(
        "Texto de prueba del editor de notas: escriba, seleccione con el ratón o con Mayúsculas y "
        "las flechas, copie (Ctrl+C), pegue (Ctrl+V) y deshaga (Ctrl+Z).\r\n"
        "    Ctrl+Espacio completa nombres (B...), Ctrl+J plantillas (fac).\r\n"
        "Las palabras \"qeu\" y \"tmb\" se corrigen al escribirlas."));
    // The callback keeps plain pointers to the memo and the label, which both belong to the page.
    // It is assigned after SetPlainText, so the label stays blank until a later status change.
    // Caret positions count from 0: row 0, column 4 shows as "Fila 1, columna 5".
    memo->OnChangeStatus = [memo, estat] {
        estat->setText(QStringLiteral("Fila %1, columna %2%3%4")
                           .arg(memo->CaretY() + 1)
                           .arg(memo->CaretX() + 1)
                           .arg(memo->InsertMode() ? QString() : QStringLiteral(", sobrescribir"))
                           .arg(memo->Recording() ? QStringLiteral(", grabando") : QString()));
    };
    // The stretch of 1 gives the memo the spare height; the label keeps its own.
    l->addWidget(memo, 1);
    l->addWidget(estat);
    return pagina;
}
