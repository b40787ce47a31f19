<?php
$cfg_db_language = 'utf8';
