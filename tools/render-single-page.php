<?php
/* The page the CMS's own sgpage class makes for single page AID with the
 * template REL (under the site's templets/default), for
 * tools/record-preview-goldens; the kit's renderer has no single-page mode.
 *   php tools/render-single-page.php KIT SITE AID REL
 * The kit boots the CMS (worker mode); the page's sgpage row is pointed at
 * REL in the site's copy of the database before the page is made. */
[$self, $kit, $site, $aid, $rel] = $argv + [null, null, null, null, null];
if ($rel === null) { fwrite(STDERR, "usage: php $self KIT SITE AID REL\n"); exit(2); }
$aid = (int)$aid;
$argv = [$self, $site, 'home', '--notplcache', '--fresh'];
define('TW_WORKER', 1);
require $kit.'/dede_render.php';
require_once DEDEINC.'/arc.sgpage.class.php';
$dsql->ExecuteNoneQuery("UPDATE `#@__sgpage` SET template='{style}/".addslashes($rel)."' WHERE aid='$aid'");
ob_start();
$page = new sgpage($aid);
$html = $page->GetResult();
$stray = ob_get_clean();
if ($stray !== '') fwrite(STDERR, "[stray output from CMS code: ".strlen($stray)." bytes] ".substr($stray, 0, 300)."\n");
echo $html;
