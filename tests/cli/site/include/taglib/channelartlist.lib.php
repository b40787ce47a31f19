<?php
// A site's own copy of the column list: it reads currentstyle and marks the
// page's column with it (a fixture of Tagwright's tests, not the CMS's code).
function lib_channelartlist(&$ctag, &$refObj)
{
    $attlist = 'typeid|0,row|20,cacheid|,currentstyle|';
    FillAttsDefault($ctag->CAttribute->Items, $attlist);
    extract($ctag->CAttribute->Items, EXTR_SKIP);
    $out = '';
    foreach (ColumnsOf($typeid, $row) as $column) {
        $view = new PartView($column['id']);
        $view->Fields['currentstyle'] = $column['id'] == $refObj->TypeID ? $currentstyle : '';
        $view->SetTemplet(trim($ctag->GetInnerText()), 'string');
        $out .= $view->GetResult();
    }
    return $out;
}
