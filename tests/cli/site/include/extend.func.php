<?php
// The site's own helpers (a fixture of Tagwright's tests).
function GetTopTypename($typeid)
{
    return TopColumnOf($typeid)['typename'];
}
