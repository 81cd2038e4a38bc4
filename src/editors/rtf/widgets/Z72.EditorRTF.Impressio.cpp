/*
 * Paginates a rich text and paints it page by page on a printer canvas, after setting the title,
 * orientation and paper, which has to happen before the job begins.
 */
#include "Z72.EditorRTF.Impressio.h"

#include "Llistats.Motor.Document.h"
#include "Z72.EditorRTF.Document.h"

#include <QPaintDevice>
#include <QPainter>

bool ImprimeixRTF(const tZ72DocumentRTF& parDocument, tLLImpressora& parImpressora, const QString& parTitol)
{
    const tZ72PaginaRTF& p = parDocument.Pagina;
    const bool apaisada = p.Amplada > p.Alcada;
    // The sheet as it lies, in hundredths of a centimetre.
    const double alt = p.Alcada / 566.929 * 100, ample = p.Amplada / 566.929 * 100;
    parImpressora.SetTitol(parTitol);
    parImpressora.SetApaisada(apaisada);
    parImpressora.BuscaPaperFormat(256, alt, ample, apaisada);
    if (!parImpressora.BeginDoc())
        return false;
    tZ72PaginacioRTF pagines(parDocument);
    for (int i = 1; i <= pagines.Pagines(); ++i) {
        // The first page goes on the sheet the job begins with, so three pages ask for two new
        // sheets.
        if (i > 1)
            parImpressora.NovaFulla();
        QPainter* canvas = parImpressora.Canvas();
        // The job has already begun here, so it is aborted before reporting false.
        if (!canvas || !canvas->device()) {
            parImpressora.Abort();
            return false;
        }
        // Device pixels per twip: at 600 dpi, 720 twips become 300 pixels.
        const double k = canvas->device()->logicalDpiX() / 1440.0;
        const auto& d = parImpressora.Dispositiu();
        canvas->save();
        // The canvas starts at the printable area: the sheet's corner lies before it.
        canvas->translate(-d.OffsetXTwips * k, -d.OffsetYTwips * k);
        pagines.Pinta(*canvas, i, k);
        canvas->restore();
    }
    parImpressora.EndDoc();
    return true;
}
