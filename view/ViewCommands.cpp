#include "view/ViewCommands.h"

#include "platform/CommandRouting.h"
#include "res/ResourceIds.h"
#include "view/ParallaxisView.h"

void BindViewCommands(CParallaxisView& view, CCommandMap& map) {
    map.OnCommand(ID_FILE_PRINT, [&view] { view.OnFilePrint(); });
    map.OnCommand(ID_FILE_PRINT_DIRECT, [&view] { view.OnFilePrintDirect(); });
    map.OnCommand(ID_FILE_PRINT_PREVIEW, [&view] { view.OnFilePrintPreview(); });
    map.OnCommand(ID_FILE_SAVESCREENASBMPFILE, [&view] { view.OnSaveScreenAsBmpFile(); });
}
